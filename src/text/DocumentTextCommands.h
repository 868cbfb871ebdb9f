// The Text menu's HTML, numbers-to-text and keyphrase commands and Help's word count: what
// they ask, the text they take (through the edit frame) and the notices they show after.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace tavo {

class EditCommands;
class Editor;
class UiPort;

class DocumentTextCommands : public QObject {
    Q_OBJECT
public:
    DocumentTextCommands(EditCommands& edit, Editor& editor, UiPort& ui, QObject* parent = nullptr);

    // The selection, or the whole text when nothing is selected.
    void StripHTMLCommand();
    void CompressHTMLCommand();
    void NumbersToTextCommand();
    void ReadabilityCommand();
    // Always the whole text.
    void EncodeCommand();
    void DecodeCommand();

private:
    // Runs `notice` once the command's result is in the text: now, or when a transform
    // that went to the worker thread has been written (never when it was dropped).
    void afterWrite(std::function<void()> notice);
    QString askKeyphrase();

    EditCommands& m_edit;
    Editor& m_editor;
    UiPort& m_ui;
};

} // namespace tavo
