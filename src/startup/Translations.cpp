/*
 * Installs two translators on the application: a table built into the program for the preview
 * window, and the file with Qt's own Japanese texts. Qt asks the installed translators in turn,
 * the latest first, and shows the English source text when none of them has an answer. The two are
 * independent, so the table stays in use even when Qt's file cannot be loaded.
 */
#include "startup/Translations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>
#include <memory>

Q_LOGGING_CATEGORY(lcTranslations, "orvan.startup.translations")

using namespace Qt::StringLiterals;

namespace {

// The texts of one class, looked up by the English text the class was written with.
class TTextTable : public QTranslator {
public:
    TTextTable(QObject* owner, const char* context, std::initializer_list<std::pair<const char*, QString>> texts)
        : QTranslator(owner), FContext(context)
    {
        // Keys are compared byte for byte, so the trailing space in "Report Preview : " counts,
        // and "Close" and "&Close" need an entry each.
        for (const auto& [source, text] : texts) FTexts.insert(QByteArray(source), text);
    }

    // QTranslator judges emptiness by the file it has loaded. This class loads none, so without
    // the override the table would count as empty and installTranslator would report failure.
    bool isEmpty() const override { return FTexts.isEmpty(); }

    // The disambiguation and the plural number are ignored: one source text has one translation,
    // whatever the count.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // A null string means "not known here", and Qt goes on to the next translator. The lookup
        // below gives the same null string for a text missing from the table.
        if (FContext != context) return {};
        return FTexts.value(QByteArray(sourceText));
    }

private:
    QByteArray FContext;
    QHash<QByteArray, QString> FTexts;
};

} // namespace

bool InstallJapaneseTranslations(QCoreApplication& application)
{
    // The application is the parent and deletes the table. Placeholders such as %1 must be kept in
    // the translations, as they are filled in after the lookup: "Page %1 of %2" with 2 and 5
    // becomes "2 / 5 ページ".
    QCoreApplication::installTranslator(new TTextTable(
        &application, "TBRStandardPreview",
        {{"Report Preview : ", u"印刷プレビュー : "_s},
         {"Fit", u"全体"_s},
         {"Zoom to fit", u"ページ全体を表示"_s},
         {"Width", u"幅"_s},
         {"Zoom to width", u"ページ幅に合わせて表示"_s},
         {"100% Size", u"実寸で表示"_s},
         {"Zoom", u"倍率"_s},
         {"Set Display Zoom", u"表示倍率を選ぶ"_s},
         {"First page", u"最初のページ"_s},
         {"Previous page", u"前のページ"_s},
         {"Next page", u"次のページ"_s},
         {"Last page", u"最後のページ"_s},
         {"Go to", u"ページ指定"_s},
         {"Select a Page", u"ページを指定して表示"_s},
         {"Find", u"検索"_s},
         {"Search for Text", u"文字列を検索"_s},
         {"Copy", u"コピー"_s},
         {"Copy page to clipboard", u"ページをクリップボードにコピー"_s},
         {"Setup", u"プリンタ設定"_s},
         {"Printer setup", u"プリンタの設定"_s},
         {"Print", u"印刷"_s},
         {"Load", u"読込"_s},
         {"Load report", u"保存した帳票を読み込む"_s},
         {"Save", u"保存"_s},
         {"Save report", u"帳票を保存"_s},
         {"Cancel", u"中止"_s},
         {"Cancel the report", u"帳票の作成を中止"_s},
         {"Close", u"閉じる"_s},
         {"&Close", u"閉じる"_s},
         {"Close Preview", u"プレビューを閉じる"_s},
         {"Search Text", u"検索文字列"_s},
         {"ThumbNails", u"サムネイル"_s},
         {"Search Results", u"検索結果"_s},
         {"Page", u"ページ"_s},
         {"Report", u"帳票"_s},
         {"Page %1 of %2", u"%1 / %2 ページ"_s},
         {"Zoom %1%", u"倍率 %1%"_s},
         {"Report Cancelled", u"作成を中止しました"_s},
         {"Select a page from 1 to %1", u"ページ指定 (1～%1)"_s},
         {"Enter page number", u"ページ番号を入力してください"_s},
         {"Page %1", u"%1 ページ"_s},
         {"No matching text", u"一致する文字列はありません"_s},
         {"The file is read-only or in use - save abandoned.", u"ファイルが読み取り専用か使用中のため、保存を中止しました。"_s},
         {"Saving as .%1 is not available - save abandoned.", u".%1 形式では保存できないため、保存を中止しました。"_s},
         {"The report could not be saved: ", u"帳票を保存できませんでした: "_s},
         {"File does not exist", u"ファイルがありません"_s},
         {"%1 is not a saved report file - load abandoned.", u"%1 は保存した帳票のファイルではないため、読込を中止しました。"_s},
         {"The report is still executing", u"帳票を作成中です"_s}}));

    // Held by the unique_ptr until the load has succeeded, so the early return frees it.
    auto qt = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!qt->load(u"qtbase_ja"_s, folder)) {
        qCWarning(lcTranslations).noquote() << u"Qt's Japanese translations not found in %1"_s.arg(folder);
        return false;
    }
    // Ownership passes to the application here; the release that follows only stops the unique_ptr
    // from deleting it too.
    qt->setParent(&application);
    QCoreApplication::installTranslator(qt.release());
    return true;
}
