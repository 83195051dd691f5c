#pragma once

#include "maintenance/ChunkedCopy.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The backup window: backs the clinic's record up to a file or puts a backup
// back in its place.  A successful copy, and closing the window, end the
// program.  While a copy runs the window stays responsive (progress bar);
// closing it then cancels the copy first.
class Frmbackup : public QWidget
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    enum class Dialog { Save, Open };
    // Asks for a file; returns the chosen path or an empty text.
    using FileChooser
        = std::function<QString(QWidget *owner, Dialog kind, const QString &folder, const QString &fileName)>;

    explicit Frmbackup(Clock clock = {}, FileChooser chooser = {}, QWidget *parent = nullptr);

    // Copies source to destination in pieces of 4048 bytes, with the
    // progress bar; 1 on success, 0 after a failure (told here) or a cancel.
    int CopyFileInChunks(const QString &source, const QString &destination);

    bool isCopying() const { return m_copying; }

    void browseDestination(); // b1
    void browseSource(); // b2
    void backUp(); // VisualButtonEx2
    void restore(); // VisualButtonEx3

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Runs copy with the window's progress and cancel between pieces; 1 on
    // success, 0 after a failure (told here) or a cancel.
    int runCopy(const std::function<ChunkedCopy::Result(const ChunkedCopy::Options &)> &copy);
    ChunkedCopy::Options copyOptions();
    void refreshClock();
    void setCopying(bool copying);
    bool beforePiece(qint64 copied, qint64 total);
    void copyFailed(const QString &reason);

    Clock m_clock;
    FileChooser m_chooser;
    QLineEdit *m_destination; // Text1
    QLineEdit *m_source; // Text2
    QPushButton *m_browseDestination, *m_browseSource, *m_backUp, *m_restore, *m_exit;
    QLabel *m_time, *m_date, *m_date2;
    QLabel *m_status;
    QProgressBar *m_progress;
    QTimer *m_clockTimer;
    QString m_lastDialogName;
    bool m_copying = false;
    bool m_cancelCopy = false;
    bool m_closeAfterCopy = false;
    QElapsedTimer m_sinceYield;
};
