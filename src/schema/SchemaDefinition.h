#pragma once
// The database layout as data: one definition per table, in declaration order.
// The DDL of a new database and the metadata checks of the tests are generated from it.
// Texts are UTF-8.

#include <vector>

struct TColumnDef {
    const char* Name;
    const char* Type;               // Firebird type as declared, e.g. "VARCHAR(20)", "DOUBLE PRECISION",
                                    // "VARCHAR(8) CHARACTER SET ASCII", "BLOB SUB_TYPE TEXT SEGMENT SIZE 120"
    bool NotNull = false;
    const char* Default = nullptr;  // literal as written after DEFAULT, e.g. "0", "'ABC'"; nullptr = none
    const char* AddedIn = nullptr;  // upgrade step that adds the column to an older database
};

struct TIndexDef {
    const char* Name;
    std::vector<const char*> Columns;
    bool Unique = false;
    bool Descending = false;
    const char* AddedIn = nullptr;
};

struct TForeignKeyDef {             // always ON DELETE CASCADE ON UPDATE CASCADE
    std::vector<const char*> Columns;
    const char* RefTable;
    std::vector<const char*> RefColumns;
};

struct TTableDef {
    const char* Name;
    std::vector<TColumnDef> Columns;
    std::vector<const char*> PrimaryKey = {};
    std::vector<TIndexDef> Indexes = {};
    std::vector<TForeignKeyDef> ForeignKeys = {};
    const char* AutoKey = nullptr;         // generated key column: sequence + BEFORE INSERT trigger
    const char* FailureMessage = nullptr;  // "…定義に失敗しました Code:"
    const char* AddedIn = nullptr;         // upgrade step that creates the table in an older database
};

struct TProcedureParamDef {
    const char* Name;
    const char* Type;
};

// A stored procedure "Append<Table>": one INSERT of its inputs into the columns of the same
// names, returning the key the insert trigger gave the new row.
struct TProcedureDef {
    const char* Name;
    const char* Table;
    std::vector<TProcedureParamDef> Inputs;  // in order; each is also a column of Table
    TProcedureParamDef Output;               // BIGINT, receives KeyColumn
    const char* KeyColumn;
    const char* FailureMessage;              // "…プロシージャ登録に失敗しました Code:"
};

// Every table of the database, in creation order (a referenced table before the tables naming it).
const std::vector<TTableDef>& SchemaTables();
const TTableDef* FindTableDef(const char* name);
const TColumnDef* FindColumnDef(const TTableDef& table, const char* name);
bool HasRenewColumn(const TTableDef& table);  // tables with "Renew" carry the update-time trigger

// The stored procedures, in creation order.
const std::vector<TProcedureDef>& SchemaProcedures();
const TProcedureDef* FindProcedureDef(const char* name);
