/*
 * Builds the backup and restore window and runs its long copies on the GUI thread, keeping the
 * window responsive by handling events between pieces. backUp() and restore() check the path
 * fields and confirm with the user. They then copy through Backup with options from copyOptions(),
 * whose beforePiece callback moves the progress bar, yields to the event loop and reports a
 * pending cancel. setCopying() brackets each copy, locking the inputs and clearing the cancel
 * flag. closeEvent() turns a close during a copy into a cancel followed by a deferred close. The
 * clock and the file chooser can be injected; a successful copy and a normal close both call
 * ProgramEnd::now().
 */
#include "maintenance/Frmbackup.h"

#include "app/ApplyWindowSkin.h"
#include "app/Prompts.h"
#include "maintenance/Backup.h"
#include "maintenance/ChunkedCopy.h"
#include "maintenance/ProgramEnd.h"
#include "store/DataFolder.h"
#include "store/Fonts.h"
#include "store/Module7.h"
#include "store/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace
{

const QString AppTitle = QStringLiteral("Pallora");
const QString Filter = QStringLiteral("Database Backup (*.mdbB)");

// Default FileChooser: a non-native, right-to-left Qt dialog filtered to .mdbB files. Save mode
// accepts any name and adds mdbB when the typed name has no suffix; Open mode accepts only an
// existing file. Returns the first selected path, or an empty string when the dialog is cancelled,
// which the callers treat as no choice.
QString chooseWithDialog(QWidget *owner, Frmbackup::Dialog kind, const QString &folder, const QString &fileName)
{
    const bool save = kind == Frmbackup::Dialog::Save;
    QFileDialog dialog(
        owner, save ? QStringLiteral("محل نسخه پشتيبان") : QStringLiteral("انتخاب نسخه پشتيبان"), folder, Filter);
    dialog.setObjectName(QStringLiteral("BackupFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The window itself asks before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save)
        dialog.setDefaultSuffix(QStringLiteral("mdbB"));
    dialog.setLayoutDirection(Qt::RightToLeft);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

// An empty clock or chooser falls back to the current time and to chooseWithDialog, so both
// members are always callable.
Frmbackup::Frmbackup(Clock clock, FileChooser chooser, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
    , m_chooser(chooser ? std::move(chooser) : FileChooser(chooseWithDialog))
{
    setObjectName(QStringLiteral("Frmbackup"));
    setWindowTitle(QStringLiteral("Back up ...  Reastor"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(Twips::rect(0, 0, 6765, 3225).size());
    // Centres the window on the primary screen's available area; with no screen it stays wherever
    // the window system places it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Helpers for the repeated widgets. They all use the 1845-twip column for captions and paths,
    // and each returns its widget so the caller can name or store it.
    auto caption = [this](const QString &text, int top) {
        auto *l = new QLabel(text, this);
        l->setFont(Fonts::nazanin(12, true));
        l->setGeometry(Twips::rect(1845, top, 4800, 390));
        l->setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);
        return l;
    };
    auto path = [this](const char *name, int top) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setLayoutDirection(Qt::LeftToRight); // paths read left to right
        e->setGeometry(Twips::rect(1845, top, 4800, 405));
        return e;
    };
    auto button = [this](const char *name, const QString &text, const QRect &place) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFont(Fonts::nazanin(12, true));
        b->setAutoDefault(false);
        b->setGeometry(place);
        return b;
    };
    caption(QStringLiteral("تهيه نسخه پشتيبان در فايل:"), 105)->setObjectName(QStringLiteral("Label1"));
    m_destination = path("Text1", 525);
    m_browseDestination = button("b1", QStringLiteral("---"), Twips::rect(1365, 525, 435, 405));
    m_backUp = button("VisualButtonEx2", QStringLiteral("BACKUP"), Twips::rect(120, 495, 1155, 465));
    caption(QStringLiteral("بازيابي اطلاعات از فايل:"), 1080)->setObjectName(QStringLiteral("Label2"));
    m_source = path("Text2", 1500);
    m_browseSource = button("b2", QStringLiteral("---"), Twips::rect(1365, 1500, 435, 405));
    m_restore = button("VisualButtonEx3", QStringLiteral("REASTOR"), Twips::rect(120, 1470, 1155, 465));
    m_exit = button("Command1", QStringLiteral("خروج"), Twips::rect(120, 2610, 1155, 465));

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setGeometry(Twips::rect(1845, 2160, 4800, 330));
    // The progress bar and the status text are visible only while a copy runs; setCopying()
    // switches them.
    m_progress->hide();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    m_status->setFont(Fonts::nazanin(11, true));
    m_status->setGeometry(Twips::rect(1845, 2610, 4800, 420));
    m_status->setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);

    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("LabelTime"));
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("LabelDate"));
    m_date2 = new QLabel(this);
    m_date2->setObjectName(QStringLiteral("LabelDate2"));
    // These labels are never shown. They hold the current time and date text that
    // browseDestination() uses to build the default backup file name.
    for (QLabel *l : { m_time, m_date, m_date2 })
        l->hide();

    connect(m_browseDestination, &QPushButton::clicked, this, &Frmbackup::browseDestination);
    connect(m_browseSource, &QPushButton::clicked, this, &Frmbackup::browseSource);
    connect(m_backUp, &QPushButton::clicked, this, &Frmbackup::backUp);
    connect(m_restore, &QPushButton::clicked, this, &Frmbackup::restore);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, m_exit, &QPushButton::click);

    // Load: time, date and its copy; the clock is refreshed every second.
    refreshClock();
    // The date is set once here; the timer refreshes only the time label.
    m_date->setText(Module7::ToPersianDateText(m_clock().date(), 4));
    m_date2->setText(m_date->text());
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &Frmbackup::refreshClock);
    m_clockTimer->start();
    ApplyWindowSkin(this);
}

void Frmbackup::refreshClock()
{
    m_time->setText(Module7::ShortClockText(m_clock().time()));
}

void Frmbackup::browseDestination()
{
    // The suggested name comes from the hidden date copy and the current clock text, inside the
    // folder that Backup::backupFolder() returns.
    const QString name = Backup::defaultFileName(m_date2->text(), m_time->text());
    const QString chosen = m_chooser(this, Dialog::Save, Backup::backupFolder(), name);
    if (chosen.isEmpty())
        return;
    // The chosen path is remembered so the next dialog starts on it; a cancelled dialog changes
    // neither field.
    m_lastDialogName = chosen;
    m_destination->setText(chosen);
}

void Frmbackup::browseSource()
{
    // The Open dialog starts on the last chosen name, whether it came from the save dialog or the
    // open dialog.
    const QString chosen = m_chooser(this, Dialog::Open, Backup::backupFolder(), m_lastDialogName);
    if (chosen.isEmpty())
        return;
    m_lastDialogName = chosen;
    m_source->setText(chosen);
}

void Frmbackup::backUp()
{
    // Guards against re-entry: processEvents() during a copy can deliver another click, and a
    // second copy must not start over the running one.
    if (m_copying)
        return;
    const QString destination = m_destination->text();
    if (destination.isEmpty()) {
        Prompts::message(this, QMessageBox::Warning, QStringLiteral("خطا"),
            QStringLiteral("لطفا مسير تهيه نسخه پشتيبان را وارد کنيد"));
        m_destination->setFocus();
        return;
    }
    // A non-empty problem text from Backup is reported as a copy failure before anything is asked
    // or written.
    if (const QString problem = Backup::destinationProblem(destination); !problem.isEmpty()) {
        copyFailed(problem);
        return;
    }
    // Replacing an existing file needs an explicit Yes; any other answer reports failure and
    // leaves the file as it is. The file dialog's own overwrite prompt is turned off, so this is
    // the only question asked.
    if (QFileInfo::exists(destination)
        && Prompts::message(this, QMessageBox::Question, AppTitle,
               QStringLiteral("فايل پشتيباني با اين نام قبلا ايجاد شده آيا ميخواهيد اين فايل را جايگزين کنيد؟"),
               QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes) {
        Prompts::message(this, QMessageBox::Information, AppTitle, QStringLiteral("عدم موفقيت در تهيه نسخه پشتيبان"));
        return;
    }
    // The record is taken while no write can land in any of its files.
    if (runCopy([&](const ChunkedCopy::Options &o) { return Backup::backUpRecord(destination, o); }) != 1)
        return;
    // Reached only when runCopy returned 1; the modal message is shown before ProgramEnd::now()
    // ends the program.
    Prompts::message(this, QMessageBox::NoIcon, AppTitle, QStringLiteral("نسخه پشتيبان تهيه گرديد"));
    ProgramEnd::now();
}

void Frmbackup::restore()
{
    if (m_copying)
        return;
    const QString source = m_source->text();
    if (source.isEmpty()) {
        Prompts::message(
            this, QMessageBox::Warning, QStringLiteral("خطا"), QStringLiteral("لطفا مسير فايل مربوطه را وارد کنيد"));
        m_source->setFocus();
        return;
    }
    // Restoring is always confirmed first; declining shows the restore-failure message and touches
    // nothing.
    if (Prompts::message(this, QMessageBox::Question, AppTitle, QStringLiteral("آيا ميخواهيد اطلاعات را بازيابي کنيد؟"),
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        Prompts::message(this, QMessageBox::NoIcon, AppTitle, QStringLiteral("عدم موفقيت در بازيابي اطلاعات "));
        return;
    }
    // Restore calls Backup directly instead of runCopy because its result carries more than
    // ChunkedCopy::Result (safety copy, refusal, set-aside report); the busy bracketing is the
    // same.
    setCopying(true);
    const Backup::RestoreResult r = Backup::restoreRecord(source, copyOptions(), m_clock());
    setCopying(false);
    if (r.ok) {
        // Done, where the replaced data was kept, and what was set aside.
        QString done = QStringLiteral("بازيابي اطلاعات انجام شد");
        // The safety-copy line appears only when Backup kept the replaced data; a non-empty
        // set-aside report also switches the icon to Information.
        if (!r.safetyCopy.isEmpty())
            done += QStringLiteral("\n\n") + QStringLiteral("اطلاعات پيش از بازيابي در پوشه Back نگه داشته شد:")
                + QLatin1Char('\n') + DataFolder::displayPath(QFileInfo(r.safetyCopy).fileName());
        const QString setAside = Backup::setAsideReport(r);
        if (!setAside.isEmpty())
            done += QStringLiteral("\n\n") + setAside;
        Prompts::message(this, setAside.isEmpty() ? QMessageBox::NoIcon : QMessageBox::Information, AppTitle, done);
        ProgramEnd::now();
        return;
    }
    // A refused file gets a message naming the source and the reason; a cancel shows nothing; any
    // other error goes through copyFailed with a note that the current data was kept.
    if (r.refused)
        Prompts::message(this, QMessageBox::Critical, QStringLiteral("خطا"),
            QStringLiteral("فايل «%1» نسخه پشتيبان سالمي از اين برنامه نيست: %2.\nاطلاعات فعلي دست نخورده ماند.")
                .arg(DataFolder::displayPath(source), r.error));
    else if (!r.cancelled)
        copyFailed(r.error + QStringLiteral("\nاطلاعات فعلي دست نخورده ماند."));
    // A close asked for during the copy is carried out only now, when m_copying is false again, so
    // closeEvent accepts it.
    if (m_closeAfterCopy)
        close();
}

int Frmbackup::CopyFileInChunks(const QString &source, const QString &destination)
{
    // Same busy bracketing and failure reporting as a backup, for a plain file-to-file copy.
    return runCopy([&](const ChunkedCopy::Options &o) { return ChunkedCopy::copy(source, destination, o); });
}

ChunkedCopy::Options Frmbackup::copyOptions()
{
    ChunkedCopy::Options options;
    // The callback runs before each piece, and returning false from it stops the copy.
    options.pieceSize = ChunkedCopy::WindowPiece;
    options.beforePiece = [this](qint64 copied, qint64 total) { return beforePiece(copied, total); };
    return options;
}

int Frmbackup::runCopy(const std::function<ChunkedCopy::Result(const ChunkedCopy::Options &)> &copy)
{
    setCopying(true);
    // The copy runs synchronously on this thread; only the beforePiece callback lets the window
    // repaint and take clicks.
    const ChunkedCopy::Result r = copy(copyOptions());
    setCopying(false);
    if (r.ok)
        return 1;
    if (!r.cancelled)
        copyFailed(r.error);
    // After a failure or a cancel, a pending close request is carried out, after any failure
    // message.
    if (m_closeAfterCopy)
        close();
    return 0;
}

bool Frmbackup::beforePiece(qint64 copied, qint64 total)
{
    // Truncated percentage of bytes copied: 512 of 2048 gives 25. A zero total counts as 100.
    const int percent = total > 0 ? int(copied * 100 / total) : 100;
    if (m_progress->value() != percent)
        m_progress->setValue(percent);
    // The window's events are handled between pieces, often enough to keep
    // it responsive (about sixty times a second).
    if (!m_sinceYield.isValid() || m_sinceYield.elapsed() >= 15) {
        // The first piece after setCopying(true) always yields, because m_sinceYield starts
        // invalid.
        QCoreApplication::processEvents();
        m_sinceYield.restart();
    }
    // m_cancelCopy may have been set by closeEvent during the processEvents() call just above;
    // returning false then stops the copy.
    return !m_cancelCopy;
}

void Frmbackup::setCopying(bool copying)
{
    m_copying = copying;
    if (copying) {
        // Each copy starts uncancelled, with a fresh yield timer and an empty bar.
        m_cancelCopy = false;
        m_sinceYield.invalidate();
        m_progress->setValue(0);
    }
    m_progress->setVisible(copying);
    m_status->setText(copying ? QStringLiteral("در حال کپي فايل ...") : QString());
    // Locking the browse, copy buttons and path fields stops paths from changing and stops another
    // copy from starting while events run mid-copy. The exit button stays enabled so a close can
    // cancel.
    for (QPushButton *b : { m_browseDestination, m_browseSource, m_backUp, m_restore })
        b->setEnabled(!copying);
    for (QLineEdit *e : { m_destination, m_source })
        e->setReadOnly(copying);
}

void Frmbackup::copyFailed(const QString &reason)
{
    // Every failure shares one heading, with the reason on the next line.
    Prompts::message(this, QMessageBox::Critical, AppTitle,
        QStringLiteral("اشکال در ايجاد نسخه پشتيباني") + QStringLiteral("\r\n") + reason);
}

void Frmbackup::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open. The copy sees m_cancelCopy at its next piece, then
    // runCopy or restore calls close() again, and that close passes.
    if (m_copying) {
        // The copy stops at its next piece; the window then closes.
        m_cancelCopy = true;
        m_closeAfterCopy = true;
        event->ignore();
        return;
    }
    event->accept();
    // Closing this window ends the whole program, not only the window.
    ProgramEnd::now();
}
