#pragma once

#include "app/VendorLinks.h"

#include <QByteArray>
#include <QDialog>
#include <functional>

class FileDownloader;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The download window: fetches the vendor's installer into the data folder
// with a progress bar, checks it against the SHA-256 published with the
// release, starts it and ends the program.  "دانلود" starts and, captioned
// "انصراف" meanwhile, cancels; closing the window during a download cancels
// it first.
class Progress : public QDialog
{
    Q_OBJECT
public:
    // Starts the downloaded installer; false when it could not be started.
    using InstallerStarter = std::function<bool(const QString &path)>;

    // sha256: the installer's checksum from the version file (64 hex digits).
    Progress(
        const VendorLinks &links, const QByteArray &sha256, InstallerStarter start = {}, QWidget *parent = nullptr);

    FileDownloader *downloader() const { return m_downloader; }
    QString destination() const;
    bool isDownloading() const;

    void reject() override;

private:
    void toggle(); // cmdUpdate
    void download();
    void idle();
    void failed(const QString &text);
    void completed();

    QByteArray m_sha256;
    InstallerStarter m_start;
    FileDownloader *m_downloader;
    QProgressBar *m_bar; // ProgressBar
    QLabel *m_percent; // SkinLabel2
    QPushButton *m_button; // cmdUpdate
    QPushButton *m_exit; // Command1
    QLineEdit *m_address; // Text
    QTimer *m_timer;
    bool m_closeRequested = false;
};
