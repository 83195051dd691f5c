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

bool startDetached(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

} // namespace

Progress::Progress(const VendorLinks &links, const QByteArray &sha256, InstallerStarter start, QWidget *parent)
    : QDialog(parent)
    , m_sha256(sha256)
    , m_start(start ? std::move(start) : InstallerStarter(startDetached))
    , m_downloader(new FileDownloader(this))
{
    setObjectName(QStringLiteral("Progress"));
    setWindowTitle(QStringLiteral("Downloading File ... "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setLayoutDirection(Qt::RightToLeft);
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
    for (QLabel *l : { site, mail }) {
        l->setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        l->setLayoutDirection(Qt::LeftToRight);
        l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute);
    }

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
    m_address = new QLineEdit(ReleaseInfo::installerUrl(links).toString(), this);
    m_address->setObjectName(QStringLiteral("Text"));
    m_address->hide();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { m_percent->setText(QString::number(m_bar->value()) + '%'); });
    m_timer->start();

    connect(m_button, &QPushButton::clicked, this, &Progress::toggle);
    connect(m_exit, &QPushButton::clicked, this, &Progress::reject);
    connect(m_downloader, &FileDownloader::DownloadProgress, this,
        [this](const QString &p) { m_bar->setValue(p.toInt()); });
    connect(m_downloader, &FileDownloader::DownloadErrors, this, &Progress::failed);
    connect(m_downloader, &FileDownloader::DowloadComplete, this, &Progress::completed);
    ApplyWindowSkin(this);
}

QString Progress::destination() const
{
    const QString name = FileDownloader::GetFileName(m_address->text());
    return name.isEmpty() ? QString() : DataFolder::path(name);
}

bool Progress::isDownloading() const
{
    return m_downloader->isRunning();
}

void Progress::toggle()
{
    if (m_button->text() == Download) {
        download();
        return;
    }
    m_downloader->Cancel();
    idle();
}

void Progress::download()
{
    if (destination().isEmpty()) {
        Prompts::message(this, QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("نشاني سايت فروشنده در تنظيمات برنامه (فايل vendor.ini) ثبت نشده است"));
        return;
    }
    if (m_sha256.size() != 64) {
        Prompts::message(this, QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("کد کنترل (SHA-256) فايل نصب در سايت اعلام نشده است؛ فايل نصب را نمي توان بررسي کرد و "
                           "دريافت نمي شود."));
        return;
    }
    m_button->setText(CancelText);
    m_bar->setValue(0);
    m_downloader->setExpectedSha256(m_sha256);
    m_downloader->DownloadFile(m_address->text(), destination());
    if (m_button->text() != Download && !m_downloader->isRunning())
        idle();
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
    m_downloader->Cancel();
}

void Progress::completed()
{
    const QString path = destination();
    idle();
    if (m_downloader->fileLength() == 0) {
        // The server announced no length: nothing was written, and a file of
        // that name is an earlier download, not the release announced.
        Prompts::message(this, QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("سرور فايلي نفرستاد؛ برنامه نصب دريافت نشد."));
        return;
    }
    Prompts::message(this, QMessageBox::Information, QStringLiteral("Success"),
        QStringLiteral("دانلود فايل با موفقيت به پايان رسيد "));
    if (!m_start(path)) {
        Prompts::message(this, QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("برنامه نصب اجرا نشد: %1").arg(DataFolder::displayPath(path)));
        return;
    }
    ProgramEnd::now();
}

void Progress::reject()
{
    if (m_downloader->isRunning()) {
        // Closes once the download has stopped (its partial file deleted).
        m_closeRequested = true;
        m_downloader->Cancel();
        return;
    }
    QDialog::reject();
}
