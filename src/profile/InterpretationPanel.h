#pragma once

#include <QFrame>

class QPlainTextEdit;
class QPushButton;

// The interpretation panel of a chart window: the editor and its four
// commands.  The window decides what the commands do.
class InterpretationPanel : public QFrame
{
    Q_OBJECT
public:
    explicit InterpretationPanel(QWidget *parent);

    QPlainTextEdit *editor() const { return m_editor; }
    QString text() const; // the editor text, lines ending in "\r\n"
    void setText(const QString &t); // any line breaks

signals:
    void closeClicked();
    void saveClicked();
    void loadClicked();
    void generateClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPlainTextEdit *m_editor;
    QList<QPushButton *> m_buttons; // right to left
};
