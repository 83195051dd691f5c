#pragma once

#include "app/VendorLinks.h"
#include "maintenance/ReleaseInfo.h"
#include "maintenance/SecureGet.h"
#include "maintenance/SystemInstaller.h"

#include <QDialog>
#include <QMessageBox>

class FileDownloader;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The download window: says which release and which file it fetches, fetches
// it over https into the data folder with a progress bar, checks it against
// the SHA-256 the version file published, and hands it to the system: on
// Debian the package goes to the system's package installer (the program
// ends once it is installed; where that cannot be asked, the command to run
// is shown), elsewhere the installer is started and the program ends.
// "دانلود" starts and, captioned "انصراف" meanwhile, cancels; closing the
// window during a download cancels it first.
class Progress : public QDialog
{
    Q_OBJECT
public:
    // release: the version file read by the update check.  trusted:
    // certificate authorities trusted besides the system's.
    Progress(const VendorLinks &links, const ReleaseInfo::VersionFile &release,
        SystemInstaller installer = SystemInstaller(), QWidget *parent = nullptr,
        const SecureGet::Authorities &trusted = {},
        const ReleaseInfo::Platform &platform = ReleaseInfo::Platform::current());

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
    void install(const QString &path);
    // The command to run by hand, in a box and on the window.
    void tellByHand(QMessageBox::Icon icon, const QString &title, const QString &lead, const QString &command);

    ReleaseInfo::VersionFile m_release;
    ReleaseInfo::Download m_file;
    SystemInstaller m_installer;
    FileDownloader *m_downloader;
    QLabel *m_fetch; // LblFetch: what is fetched, of which release
    QProgressBar *m_bar; // ProgressBar
    QLabel *m_percent; // SkinLabel2
    QPushButton *m_button; // cmdUpdate
    QPushButton *m_exit; // Command1
    QLineEdit *m_address; // Text
    QTimer *m_timer;
    bool m_closeRequested = false;
};
