// Tavo's own PDF writer: plain text laid out in one of the standard Type 1 fonts, tabs
// expanded to the editor's tab stops, wrapped at a character count estimated from the page
// width, broken into pages at a line count or at form feeds, with page numbers at the
// bottom. The whole file is built in memory, in time linear in the text's length.
// Characters outside Windows-1252 are shown in subsets of installed fonts embedded in the
// file; a line without them is written exactly as if there were none.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

struct Progress;
class PdfFontSet;

struct PdfOptions {
    QString sFontName = QStringLiteral("Courier"); // "Courier", "Times-Roman" or "Arial"
    int FontPointSize = 10;
    int Rotation = 0;        // 0, 90, 180 or 270
    float sPageWidth = 8.5f; // inches
    float sPageHeight = 11.0f;
    QString sAuthor;
    QString sKeywords;
    QString sSubject;
    QString sTitle;
    // Written as the local date and time; an invalid one means now.
    QDateTime creationDate;
    // "" means this build's own ("Tavo v" + major.minor.revision).
    QString creator;
};

// The numbers a document is laid out with.
struct PdfLayout {
    int pageWidth = 0; // points
    int pageHeight = 0;
    int fontSize = 0;
    qint64 leading = 0; // ten-thousandths of a point: font size x 1.2 kept to 4 decimals
    int linesPerPage = 0;
    int charsPerLine = 0;
    QString baseFont;

    static PdfLayout of(const PdfOptions& options);
    // "12", "14.4": only the decimals the value needs.
    QByteArray leadingText() const;
};

// What a conversion could not do as asked.
struct PdfReport {
    qsizetype withoutFont = 0; // characters no installed font has, written as "?"
    qsizetype unshaped = 0;    // characters of right-to-left or Indic scripts, written as "?"
    bool cancelled = false;    // the progress was cancelled: no file was made

    // The message about the "?" written, one sentence a line; "" when there were none.
    QStringList notes() const;
};

class PdfWriter {
public:
    // The whole file; with `progress`, counts the characters laid out and stops when it is
    // cancelled (the result is then empty and report->cancelled set).
    static QByteArray ConvertToPDF(const QString& oText, const PdfOptions& options,
                                   Progress* progress = nullptr, PdfReport* report = nullptr);
    // "Tavo v" + the build's major.minor.revision.
    static QString CreatorText();
    // The text in Windows-1252, the code page of the fonts' WinAnsiEncoding. The standard
    // fonts cannot show anything else, so every other character (a surrogate pair counts
    // as one) becomes '?'. Returns how many did.
    static qsizetype AppendWinAnsi(QStringView text, std::string& out);
    // Backslash, "(" and ")" preceded by a backslash, as PDF literal strings need.
    static void AppendEscaped(std::string_view text, std::string& out);

private:
    explicit PdfWriter(const PdfOptions& options);
    ~PdfWriter();

    void WriteLine(QByteArrayView text);
    void WriteHeaderObjects();
    void WriteText(const QString& text);
    qsizetype NewPage();
    void endpage(qsizetype streamstart);
    void endpdf();

    void startObject(int number);
    void finishPage(qsizetype streamstart);
    // Counts a shown piece of a line on the page; starts a new page at the line limit or
    // when the piece holds a form feed.
    void pageTest(bool formFeed, qsizetype* streamstart);
    void writeShown(std::string_view text);
    // Whether the line holds a character outside Windows-1252.
    static bool needsFonts(QStringView line);
    // A line with characters outside Windows-1252, laid out like the others.
    void writeMixedLine(QStringView line, qsizetype lineStart, qsizetype* streamstart);
    void writeEmbeddedFonts();
    void reportProgress(qsizetype done);
    // Printable ASCII as a literal string, byte for byte; anything else as UTF-16BE with
    // its byte-order mark, since readers take other literal bytes as PDFDocEncoding.
    void informationLine(const char* key, const QString& value);
    void reserveObjects(int count);

    PdfOptions m_options;
    PdfLayout m_layout;
    QString m_creator;
    QByteArray m_output;
    int m_objectCount = 0;
    QList<qsizetype> m_objectOffsets; // index = object number
    QList<int> m_pageObjects;
    int m_lineCounter = 0;
    QByteArray m_footerX;
    std::string m_scratch;               // one encoded line
    std::string m_escaped;               // the same, escaped and trimmed
    std::string m_spare;                 // room for the line while its tabs are expanded
    std::unique_ptr<PdfFontSet> m_fonts; // null when every character is in Windows-1252
    Progress* m_progress = nullptr;
    bool m_cancelled = false;
    QList<QByteArray> m_selectFont; // "/F1 10 Tf\r", by font
    std::vector<quint32> m_cells;   // one mixed line, as PdfFontSet cells
    qsizetype m_withoutFont = 0;
    qsizetype m_unshaped = 0;
};

} // namespace tavo
