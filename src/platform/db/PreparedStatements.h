#pragma once
// A connection keeps each statement it prepared and reuses it for the next query of the same
// SQL text: a query across a LAN then costs its execution only. The kept statements go when
// the connection detaches and after a schema change (a kept statement on a table would make
// the table's change fail as "object in use", and could describe it as it was).

class TDatabase;

// Statements the connection has prepared since it was made (reuses not counted).
int PreparedStatementCount(const TDatabase& db);
