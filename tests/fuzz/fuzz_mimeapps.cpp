// mimeapps.list editing on any file: a list that is read as valid is written back byte for
// byte; associating and then dissociating Tavo touches only the lines of that type in the
// two groups Tavo edits (blank lines may be added), keeps every other application listed,
// and puts Tavo first, then nowhere; what is written reads back the same.
#include "FuzzInput.h"
#include "assoc/MimeAppsList.h"

using namespace tavo;

namespace {

const QString Tavo = QStringLiteral("tavo.desktop");

// The lines an edit of mimeType may not touch, blank ones left out (an added group is set
// off by one). Lines are told apart the way the list itself tells them.
QList<QByteArray> untouched(const QByteArray& bytes, const QString& mimeType) {
    QList<QByteArray> out;
    QString group;
    for (const QByteArray& row : bytes.split('\n')) {
        const QString t = QString::fromUtf8(row).trimmed();
        if (t.isEmpty()) continue;
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            group = t.mid(1, t.size() - 2);
            if (group == MimeAppsList::DefaultGroup || group == MimeAppsList::AddedGroup)
                continue; // a missing group is added
        } else if (const qsizetype eq = t.indexOf(u'=');
                   eq > 0 && t.left(eq).trimmed() == mimeType &&
                   (group == MimeAppsList::DefaultGroup || group == MimeAppsList::AddedGroup)) {
            continue;
        }
        out.append(row);
    }
    // The last line may gain its line break.
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}

// How many lines of the group give the type's applications (readers take the first).
int keyLines(const QByteArray& bytes, const QString& group, const QString& mimeType) {
    int n = 0;
    QString current;
    for (const QByteArray& row : bytes.split('\n')) {
        const QString t = QString::fromUtf8(row).trimmed();
        if (t.startsWith(u'#')) continue;
        if (t.startsWith(u'[') && t.endsWith(u']'))
            current = t.mid(1, t.size() - 2);
        else if (const qsizetype eq = t.indexOf(u'=');
                 eq > 0 && current == group && t.left(eq).trimmed() == mimeType)
            ++n;
    }
    return n;
}

QStringList others(const QStringList& ids) {
    QStringList out = ids;
    out.removeAll(Tavo);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    static const QString types[] = {QStringLiteral("text/plain"), QStringLiteral("text/x-c"),
                                    QStringLiteral("application/x-tavo")};
    const QString type = types[in.byte() % 3];
    const QByteArray content = in.rest();
    MimeAppsList list(content);
    if (!list.isValid()) return 0;
    FUZZ_CHECK(list.toBytes() == content, "a list read as valid is written back as it was");

    const QByteArray bomless = content.startsWith("\xEF\xBB\xBF") ? content.mid(3) : content;
    const QStringList defaults = list.entries(MimeAppsList::DefaultGroup, type);
    const QStringList added = list.entries(MimeAppsList::AddedGroup, type);

    list.associate(type, Tavo);
    const QByteArray associated = list.toBytes();
    FUZZ_CHECK(content.startsWith("\xEF\xBB\xBF") == associated.startsWith("\xEF\xBB\xBF"),
               "a byte-order mark stays");
    const QByteArray associatedBomless =
        associated.startsWith("\xEF\xBB\xBF") ? associated.mid(3) : associated;
    FUZZ_CHECK(untouched(associatedBomless, type) == untouched(bomless, type),
               "associating touches only the type's lines");
    FUZZ_CHECK(list.entries(MimeAppsList::DefaultGroup, type).value(0) == Tavo &&
                   list.entries(MimeAppsList::AddedGroup, type).value(0) == Tavo,
               "Tavo comes first");
    FUZZ_CHECK(others(list.entries(MimeAppsList::DefaultGroup, type)) == others(defaults) &&
                   others(list.entries(MimeAppsList::AddedGroup, type)) == others(added),
               "every other application stays listed, in order");

    const MimeAppsList reread(associated);
    FUZZ_CHECK(reread.isValid() && reread.toBytes() == associated, "what is written reads back");
    FUZZ_CHECK(reread.entries(MimeAppsList::DefaultGroup, type) ==
                   list.entries(MimeAppsList::DefaultGroup, type),
               "what is written reads back the same");

    list.dissociate(type, Tavo);
    const QByteArray dissociated = list.toBytes();
    const QByteArray dissociatedBomless =
        dissociated.startsWith("\xEF\xBB\xBF") ? dissociated.mid(3) : dissociated;
    FUZZ_CHECK(untouched(dissociatedBomless, type) == untouched(bomless, type),
               "dissociating touches only the type's lines");
    FUZZ_CHECK(!list.entries(MimeAppsList::DefaultGroup, type).contains(Tavo) &&
                   !list.entries(MimeAppsList::AddedGroup, type).contains(Tavo),
               "Tavo is gone");
    // With the type listed twice in a group, the second line shows once the first is gone.
    if (keyLines(bomless, MimeAppsList::DefaultGroup, type) <= 1 &&
        keyLines(bomless, MimeAppsList::AddedGroup, type) <= 1)
        FUZZ_CHECK(list.entries(MimeAppsList::DefaultGroup, type) == others(defaults) &&
                       list.entries(MimeAppsList::AddedGroup, type) == others(added),
                   "every other application stays listed, in order");
    FUZZ_CHECK(MimeAppsList(dissociated).isValid(), "what is written reads back");
    return 0;
}
