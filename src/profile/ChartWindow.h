#pragma once

#include "profile/ProfileSheet.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class ChartCanvas;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What the chart windows share: the hidden value holders the scoring window
// fills by name, the chart drawn from them whenever the window is shown or
// activated, the buttons along the bottom, and going back to the scoring
// window on closing.  The window is deleted when it closes.
class ChartWindow : public QWidget
{
    Q_OBJECT
public:
    enum PictureUse { ForPrint, ForDocument };

    ChartWindow(ProfileSheet::Kind kind, QWidget *scoringWindow, QWidget *parent);

    QWidget *scoringWindow() const { return m_scoring; }
    const ProfileSheet &sheet() const { return m_sheet; }

    // The chart as printed or put into a document: without buttons, header
    // strip or panel, in paper colours, at screen resolution times scale.
    QImage picture(PictureUse use, double scale = 1.0) const;
    ProfileSheet pictureSheet(PictureUse use) const;

    // The subject summary (Txtid).
    QString summaryText() const;

    // Text of a value holder or other text control by object name.
    QString holderText(const QString &name) const;
    // Text of a box of the scoring window by object name ("" once it is gone).
    QString scoringText(const QString &name) const;

public slots:
    // Draws the chart from the holders (the hidden "رسم نمودار" command).
    void drawChart();

signals:
    void printRequested();
    void wordExportRequested();
    void drawn();

protected:
    void setVisible(bool visible) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Kind-specific part of drawing: update m_sheet from the holders.
    virtual void draw() = 0;

    QLabel *addLabel(const QString &name, const QString &text = {});
    QLineEdit *addBox(const QString &name);
    QPlainTextEdit *addHiddenText(const QString &name);
    QPushButton *addButton(
        const QString &name, const QString &caption, int right, int top, int width, int height = 480);
    void placeButtons(const QList<QPushButton *> &rightToLeft, int top);

    ProfileSheet m_sheet;
    ChartCanvas *m_canvas;
    QPlainTextEdit *m_txtid;

private:
    QPointer<QWidget> m_scoring;
    bool m_drawing = false;
};
