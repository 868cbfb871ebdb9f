// Naming Tavo as the program that opens files of a type: the platform's part of the File
// Associations dialog and of start-up. Linux uses FreedesktopAssociations; another
// platform would bring its own implementation.
#pragma once

#include <QString>

namespace tavo {

class FileAssociations {
public:
    virtual ~FileAssociations() = default;

    // Makes the program the one that opens and edits files with this extension ("." in
    // front optional). className "TavoBatch" is the file-list type; "Tavo" any other.
    virtual bool AssociateExtension(const QString& extension, const QString& className,
                                    const QString& description, const QString& programPath,
                                    const QString& icon) = 0;
    // What associating the extension actually names (a MIME type on Linux): extensions
    // that share one share a single association, so one is never released for another.
    virtual QString associationOf(const QString& extension) = 0;
    // True when the extension's files open in this program.
    virtual bool isAssociated(const QString& extension) = 0;
    // Stops this program from opening the extension's files, where it does; what other
    // programs registered is never touched.
    virtual bool removeAssociation(const QString& extension) = 0;
    // What the last failing call could not do, for the user.
    virtual QString lastError() const = 0;
};

} // namespace tavo
