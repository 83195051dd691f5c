/*
 * Builds the update dialog in a fixed twips layout and runs one version check at a time through
 * its own UpdateCheck. check() stops before any request when the version-file address is empty, is
 * not https or the machine looks offline. Otherwise it disables the button and starts the check
 * without blocking. UpdateCheck's finished signal hands control back to checked(). checked()
 * restores the idle look, then either accepts the dialog, keeping the result for release(), or
 * shows a message. reject() aborts a running check before the dialog closes.
 */
#include "maintenance/FrmUpdate.h"

#include "app/ApplyWindowSkin.h"
#include "app/Prompts.h"
#include "maintenance/InternetConnect.h"
#include "store/Fonts.h"
#include "store/Twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace
{
const QString NotConfigured = QStringLiteral("نشاني سايت فروشنده در تنظيمات برنامه (فايل vendor.ini) ثبت نشده است");
// Shown when the configured address fails SecureGet::isSecure; the check then ends before the
// network is asked anything.
const QString NotSecure
    = QStringLiteral("نشاني سايت فروشنده در فايل vendor.ini با https آغاز نمي شود؛ به روز رساني فقط از "
                     "نشاني امن (https) انجام مي شود.");
} // namespace

FrmUpdate::FrmUpdate(
    const VendorLinks &links, OnlineProbe isOnline, QWidget *parent, const SecureGet::Authorities &trusted)
    : QDialog(parent)
    , m_links(links)
    , m_isOnline(
          isOnline ? std::move(isOnline) : OnlineProbe([](const QUrl &u) { return InternetConnect::IsOnline(u); }))
    , m_check(new UpdateCheck(this, trusted))
{
    setObjectName(QStringLiteral("FrmUpdate"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setLayoutDirection(Qt::RightToLeft);
    // Size and position are given in twips and converted by Twips::rect; only the size of the
    // first rect and the top-left corner of the second are used.
    setFixedSize(Twips::rect(0, 0, 5445, 3075).size());
    move(Twips::rect(4085, 2745, 0, 0).topLeft());
    setWindowTitle(ReleaseInfo::displayVersion());

    m_title = new QLabel(ReleaseInfo::displayVersion(), this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setFont(QFont(QStringLiteral("DejaVu Sans"), 15, QFont::Bold));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setGeometry(Twips::rect(120, 150, 5205, 540));
    auto *text = new QLabel(
        QStringLiteral("جهت به روز رساني نرم افزار ابتدا اتصال به اينترنت را چک کنيد سپس روي دکمه آپديت کليک کنيد"),
        this);
    text->setObjectName(QStringLiteral("Label2"));
    text->setFont(Fonts::nazanin(12, true));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(Twips::rect(240, 810, 4965, 1080));

    m_checkButton = new QPushButton(QStringLiteral("بررسي آپديت جديد"), this);
    m_checkButton->setObjectName(QStringLiteral("Command1"));
    m_checkButton->setGeometry(Twips::rect(2790, 2190, 2175, 540));
    m_exit = new QPushButton(QStringLiteral("خروج"), this);
    m_exit->setObjectName(QStringLiteral("Command2"));
    m_exit->setGeometry(Twips::rect(480, 2190, 2175, 540));
    for (QPushButton *b : { m_checkButton, m_exit }) {
        b->setFont(Fonts::nazanin(12, true));
        b->setAutoDefault(false);
    }
    connect(m_checkButton, &QPushButton::clicked, this, &FrmUpdate::check);
    connect(m_exit, &QPushButton::clicked, this, &FrmUpdate::reject);
    // check() only starts the request; checked() runs later, from the event loop, when UpdateCheck
    // emits finished.
    connect(m_check, &UpdateCheck::finished, this, &FrmUpdate::checked);

    // The labels are styled after ApplyWindowSkin, so their style sheet is the last one set on
    // them.
    ApplyWindowSkin(this);
    // Light text on the dark picture, whatever the theme.
    for (QLabel *l : { m_title, text })
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}

bool FrmUpdate::isChecking() const
{
    return m_check->isRunning();
}

void FrmUpdate::check()
{
    // A second click while a check is out is ignored, so at most one check runs; the button also
    // stays disabled until idle().
    if (m_check->isRunning())
        return;
    const QUrl url = ReleaseInfo::versionFileUrl(m_links);
    // Empty when no vendor address is configured; nothing is requested and the window keeps its
    // idle state.
    if (url.isEmpty()) {
        Prompts::message(this, QMessageBox::Information, QStringLiteral("پيام"), NotConfigured);
        return;
    }
    if (!SecureGet::isSecure(url)) {
        // Over plain http anyone on the path could announce a release and
        // hand over its file and checksum.
        Prompts::message(this, QMessageBox::Warning, QStringLiteral("پيام"), NotSecure);
        return;
    }
    // The probe gets the same address, so with the default probe a localhost address counts as
    // reachable.
    if (!m_isOnline(url)) {
        Prompts::message(this, QMessageBox::Information, QStringLiteral("پيام"),
            QStringLiteral("ارتباط شما با اينترنت برقرار نمي باشد "));
        idle();
        return;
    }
    // Busy state (title, wait cursor, disabled button), all undone by idle() when the result
    // arrives.
    setWindowTitle(QStringLiteral("Please wait..."));
    setCursor(Qt::WaitCursor);
    m_checkButton->setEnabled(false);
    m_check->start(url);
}

void FrmUpdate::checked(const UpdateCheck::Result &result)
{
    // The idle look is restored before any message box opens, whatever the outcome.
    idle();
    if (!result.ok) {
        Prompts::message(this, QMessageBox::Warning, QStringLiteral("پيام"),
            QStringLiteral("بررسي آپديت انجام نشد؛ سايت پاسخ نداد: %1").arg(result.error));
        return;
    }
    // The result is stored before accept(), so a caller reading release() after exec() returns
    // sees it; an ok result that is not newer only gets the up-to-date message.
    if (result.newer) {
        m_release = result;
        accept();
        return;
    }
    Prompts::message(
        this, QMessageBox::Information, QStringLiteral("پيام"), QStringLiteral("شما آخرين ورژن نرم افزار را داريد  "));
}

void FrmUpdate::idle()
{
    setWindowTitle(ReleaseInfo::displayVersion());
    unsetCursor();
    m_checkButton->setEnabled(true);
}

void FrmUpdate::reject()
{
    // Reached from the exit button and from Esc; a running check is aborted before the dialog
    // closes.
    m_check->abort();
    QDialog::reject();
}

void FrmUpdate::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Vertical gradient over the full height, dark blue at the top to teal at the bottom. Over it
    // goes a faint translucent line across the middle 60% of the width, 720 twips from the top.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x1b, 0x2a, 0x41));
    g.setColorAt(1, QColor(0x0d, 0x4f, 0x6b));
    p.fillRect(rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1.2));
    const int line = Twips::toPx(720);
    p.drawLine(QPointF(width() * 0.2, line), QPointF(width() * 0.8, line));
}
