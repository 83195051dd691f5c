/*
 * Builds the download window for one announced release and drives FileDownloader, then the system
 * installer. The constructor picks this platform's download from the release. toggle() either
 * starts download() or cancels, and download() refuses a missing package, address or checksum
 * before calling the blocking DownloadFile(). The downloader's signals feed the progress bar,
 * failed() and completed(). completed() passes the file to install(), whose outcome decides
 * whether the program ends or a terminal command is shown. A close during a download becomes a
 * cancel, and download() finishes the close after DownloadFile() returns.
 */
#include "maintenance/Progress.h"

#include "app/ApplyWindowSkin.h"
#include "app/Prompts.h"
#include "maintenance/FileDownloader.h"
#include "maintenance/ProgramEnd.h"
#include "maintenance/ReleaseInfo.h"
#include "store/DataFolder.h"
#include "store/Fonts.h"
#include "store/Twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace
{

const QString Download = QStringLiteral("دانلود");
const QString CancelText = QStringLiteral("انصراف");

// Text for the fetch label, by download kind. None, and any kind not listed, falls through to the
// no-package message, which download() also shows as its error.
QString fetchText(const ReleaseInfo::VersionFile &release, const ReleaseInfo::Download &file)
{
    const QString number = QString::number(release.release);
    switch (file.kind) {
    case ReleaseInfo::Download::Kind::DebianPackage:
        return QStringLiteral("دريافت انتشار %1: بسته %2\nپس از بررسي کد کنترل (SHA-256)، با نصب کننده بسته هاي "
                              "سيستم نصب مي شود.")
            .arg(number, file.fileName);
    case ReleaseInfo::Download::Kind::Installer:
        return QStringLiteral("دريافت انتشار %1: برنامه نصب %2\nپس از بررسي کد کنترل (SHA-256) اجرا مي شود.")
            .arg(number, file.fileName);
    case ReleaseInfo::Download::Kind::None:
        break;
    }
    return QStringLiteral("انتشار %1 براي اين سيستم بسته اي در سايت ندارد.").arg(number);
}

} // namespace

Progress::Progress(const VendorLinks &links, const ReleaseInfo::VersionFile &release, SystemInstaller installer,
    QWidget *parent, const SecureGet::Authorities &trusted, const ReleaseInfo::Platform &platform)
    : QDialog(parent)
    , m_release(release)
    , m_file(ReleaseInfo::downloadFor(release, links, platform))
    , m_installer(std::move(installer))
    , m_downloader(new FileDownloader(this, trusted))
{
    setObjectName(QStringLiteral("Progress"));
    setWindowTitle(QStringLiteral("Downloading File ... "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setLayoutDirection(Qt::RightToLeft);
    // One twips rect gives both the fixed size and the position.
    const QRect place = Twips::rect(2475, 3020, 8400, 2900);
    setFixedSize(place.size());
    move(place.topLeft());

    auto *title = new QLabel(QStringLiteral("Pallora"), this);
    title->setObjectName(QStringLiteral("SkinLabel1"));
    title->setFont(QFont(QStringLiteral("DejaVu Sans"), 16, QFont::Bold));
    title->setGeometry(Twips::rect(5400, 150, 2760, 480));
    title->setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);
    title->setContentsMargins(0, 0, 10, 0);
    auto *site = new QLabel(links.site().toDisplayString(), this);
    site->setObjectName(QStringLiteral("Label2"));
    site->setGeometry(Twips::rect(240, 150, 4920, 330));
    auto *mail = new QLabel(links.email(), this);
    mail->setObjectName(QStringLiteral("Label3"));
    mail->setGeometry(Twips::rect(240, 480, 4920, 330));
    // Site and email are plain left-to-right text, so the configured values are shown as written
    // and are never read as markup.
    for (QLabel *l : { site, mail }) {
        l->setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        l->setLayoutDirection(Qt::LeftToRight);
        l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute);
        l->setTextFormat(Qt::PlainText);
    }
    m_fetch = new QLabel(fetchText(release, m_file), this);
    m_fetch->setObjectName(QStringLiteral("LblFetch"));
    m_fetch->setFont(Fonts::nazanin(10, false));
    m_fetch->setTextFormat(Qt::PlainText);
    m_fetch->setWordWrap(true);
    m_fetch->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_fetch->setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);
    m_fetch->setGeometry(Twips::rect(240, 2280, 7920, 540));

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setGeometry(Twips::rect(1200, 1020, 6960, 360));
    m_percent = new QLabel(QStringLiteral("0%"), this);
    m_percent->setObjectName(QStringLiteral("SkinLabel2"));
    m_percent->setFont(Fonts::nazanin(12, true));
    m_percent->setGeometry(Twips::rect(240, 1020, 840, 360));
    m_percent->setAlignment(Qt::AlignCenter);

    m_button = new QPushButton(Download, this);
    m_button->setObjectName(QStringLiteral("cmdUpdate"));
    m_button->setGeometry(Twips::rect(5880, 1680, 2280, 540));
    m_exit = new QPushButton(QStringLiteral("خروج"), this);
    m_exit->setObjectName(QStringLiteral("Command1"));
    m_exit->setGeometry(Twips::rect(240, 1680, 2280, 540));
    for (QPushButton *b : { m_button, m_exit }) {
        b->setFont(Fonts::nazanin(12, true));
        b->setAutoDefault(false);
    }

    // The installer's address, out of sight.
    auto *addressLabel = new QLabel(QStringLiteral("Address File :"), this);
    addressLabel->setObjectName(QStringLiteral("Label4"));
    addressLabel->hide();
    // download() reads the address from this hidden field, so the address used is the one resolved
    // at construction.
    m_address = new QLineEdit(m_file.url.toString(), this);
    m_address->setObjectName(QStringLiteral("Text"));
    m_address->hide();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    // The percent label can lag the bar by up to a second, because only this timer copies the
    // bar's value into it.
    connect(m_timer, &QTimer::timeout, this, [this] { m_percent->setText(QString::number(m_bar->value()) + '%'); });
    m_timer->start();

    connect(m_button, &QPushButton::clicked, this, &Progress::toggle);
    connect(m_exit, &QPushButton::clicked, this, &Progress::reject);
    // Progress arrives as text and is parsed with toInt(); text that is not a number sets the bar
    // to 0.
    connect(m_downloader, &FileDownloader::DownloadProgress, this,
        [this](const QString &p) { m_bar->setValue(p.toInt()); });
    connect(m_downloader, &FileDownloader::DownloadErrors, this, &Progress::failed);
    connect(m_downloader, &FileDownloader::DowloadComplete, this, &Progress::completed);
    ApplyWindowSkin(this);
}

QString Progress::destination() const
{
    // Empty when the release has no file name or no address, which download() reports as an
    // unconfigured vendor site. Otherwise the file goes into the data folder under its published
    // name.
    return m_file.fileName.isEmpty() || m_file.url.isEmpty() ? QString() : DataFolder::path(m_file.fileName);
}

bool Progress::isDownloading() const
{
    return m_downloader->isRunning();
}

void Progress::toggle()
{
    // The button's caption holds the state: the download caption means idle, anything else means a
    // download is running.
    if (m_button->text() == Download) {
        download();
        return;
    }
    // Cancels while DownloadFile() is still running its event loop; download() resumes once it
    // returns.
    m_downloader->Cancel();
    idle();
}

void Progress::download()
{
    if (m_file.kind == ReleaseInfo::Download::Kind::None) {
        Prompts::message(this, QMessageBox::Critical, QStringLiteral("Error"), m_fetch->text());
        return;
    }
    if (destination().isEmpty()) {
        Prompts::message(this, QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("نشاني سايت فروشنده در تنظيمات برنامه (فايل vendor.ini) ثبت نشده است"));
        return;
    }
    // Only a 64-character digest is accepted; without one the file could not be checked, so
    // nothing is fetched.
    if (m_file.sha256.size() != 64) {
        Prompts::message(this, QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("کد کنترل (SHA-256) فايل نصب در سايت اعلام نشده است؛ فايل نصب را نمي توان بررسي کرد و "
                           "دريافت نمي شود."));
        return;
    }
    m_button->setText(CancelText);
    m_bar->setValue(0);
    m_downloader->setExpectedSha256(m_file.sha256);
    // Blocks in a nested event loop until the transfer ends. Signals, clicks and close requests
    // are handled meanwhile, and they may already have called idle().
    m_downloader->DownloadFile(m_address->text(), destination());
    // If no signal handler has reset the button yet, the idle state is restored here.
    if (m_button->text() != Download && !m_downloader->isRunning())
        idle();
    // A close asked for during the download is completed now that DownloadFile() has returned.
    if (m_closeRequested)
        QDialog::reject();
}

void Progress::idle()
{
    m_button->setText(Download);
    m_bar->setValue(0);
}

void Progress::failed(const QString &text)
{
    Prompts::message(this, QMessageBox::Critical, QStringLiteral("Error"), text);
    idle();
    // Stops the transfer the error came from; the button already shows the download caption again.
    m_downloader->Cancel();
}

void Progress::completed()
{
    const QString path = destination();
    idle();
    // Completion is also signalled when no length was ever known; only a nonzero announced length
    // means a file was put in place.
    if (m_downloader->fileLength() == 0) {
        // The server announced no length: nothing was written, and a file of
        // that name is an earlier download, not the release announced.
        Prompts::message(this, QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("سرور فايلي نفرستاد؛ برنامه نصب دريافت نشد."));
        return;
    }
    // Success is shown before installing, because a started installer ends the program at once.
    Prompts::message(this, QMessageBox::Information, QStringLiteral("Success"),
        QStringLiteral("دانلود فايل با موفقيت به پايان رسيد "));
    install(path);
}

void Progress::install(const QString &path)
{
    using Kind = SystemInstaller::Outcome::Kind;
    // Started or Installed ends the program, ByHand and NotAllowed show a terminal command, and
    // Failed is reported below according to the file kind.
    const SystemInstaller::Outcome o = m_installer.install(m_file.kind, path);
    switch (o.kind) {
    case Kind::Started:
        ProgramEnd::now();
        return;
    case Kind::Installed:
        Prompts::message(this, QMessageBox::Information, QStringLiteral("Success"),
            QStringLiteral("انتشار %1 نصب شد. برنامه بسته مي شود؛ آن را دوباره باز کنيد.").arg(m_release.release));
        ProgramEnd::now();
        return;
    case Kind::ByHand:
        tellByHand(QMessageBox::Information, QStringLiteral("نصب"),
            QStringLiteral("بسته دريافت و بررسي شد. براي نصب، اين فرمان را در پايانه (ترمينال) اجرا کنيد:"), o.byHand);
        return;
    case Kind::NotAllowed:
        tellByHand(QMessageBox::Warning, QStringLiteral("Error"),
            QStringLiteral("اجازه نصب داده نشد و چيزي نصب نشد. مي توانيد اين فرمان را در پايانه اجرا کنيد:"), o.byHand);
        return;
    case Kind::Failed:
        break;
    }
    // An installer program has no command to offer, so only the path that failed to run is shown;
    // a package gets the terminal command together with the exit code.
    if (m_file.kind == ReleaseInfo::Download::Kind::Installer) {
        Prompts::message(this, QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("برنامه نصب اجرا نشد: %1").arg(DataFolder::displayPath(path)));
        return;
    }
    tellByHand(QMessageBox::Critical, QStringLiteral("Error"),
        QStringLiteral("نصب کننده بسته هاي سيستم بسته را نصب نکرد (کد %1). مي توانيد اين فرمان را در پايانه اجرا کنيد:")
            .arg(o.exitCode),
        o.byHand);
}

void Progress::tellByHand(QMessageBox::Icon icon, const QString &title, const QString &lead, const QString &command)
{
    // Also on the window, selectable, to be copied into a terminal.
    m_fetch->setText(QStringLiteral("براي نصب در پايانه اجرا کنيد:\n") + command);
    Prompts::message(this, icon, title, lead + QStringLiteral("\n\n") + command);
}

void Progress::reject()
{
    // While downloading, a close becomes a cancel; download() sees m_closeRequested after
    // DownloadFile() returns and closes the window then.
    if (m_downloader->isRunning()) {
        // Closes once the download has stopped (its partial file deleted).
        m_closeRequested = true;
        m_downloader->Cancel();
        return;
    }
    // Calls the base class directly, so with no download running the window closes at once.
    QDialog::reject();
}
