/*
 * Acts as the program under stress. start brings up the folder lock, the start-up check and the
 * Frm1 window in the program's own order. step picks one operation by weight, or in turn from
 * m_only, and carries it out through the window's widgets or store calls. Each operation writes an
 * intent first, then an ack or nak decided from the window state and the prompts in m_prompts.
 * Backup and restore call IoKillSwitch::step before each copied piece and restart the program
 * after success. Random choices come from m_rng, seeded by the caller.
 */
#include "CrashWorker.h"

#include "CrashLog.h"
#include "DataState.h"
#include "IoKillSwitch.h"
#include "app/Frm1.h"
#include "app/InstanceLock.h"
#include "capture/AnswerWorkbook.h"
#include "maintenance/Backup.h"
#include "store/ClinicLogo.h"
#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/Module7.h"
#include "store/Schema.h"
#include "store/Startup.h"
#include "store/TextRules.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

namespace
{
// Several names use the Arabic yeh form (ي). One first name holds a single quote, and one last
// name holds double quotes.
const QStringList FirstNames { "مريم", "علي", "سارا", "رضا", "زهرا", "حسين", "نرگس", "امير", "O'Hara" };
const QStringList LastNames { "احمدي", "رضايي", "کريمي", "محمدي", "حسيني", "\"نيک\" نام" };
const QStringList Educations { "ليسانس", "ديپلم", "دکترا", "فوق ليسانس", "سيکل" };

// Maps ASCII digits to U+06F0..U+06F9, so "27" becomes "۲۷". Other characters are left unchanged.
QString persianDigits(const QString &ascii)
{
    QString out = ascii;
    for (QChar &c : out)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            c = QChar(char16_t(0x06F0 + (c.unicode() - '0')));
    return out;
}

// Deferred deletes run first, so widgets closed by a click are gone before the next step looks for
// children.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
} // namespace

CrashWorker::CrashWorker(CrashLog &log, quint32 seed)
    : m_log(log)
    , m_rng(seed)
{
    // m_workbooks keeps, in name order, only the fixtures that AnswerWorkbook::read reports as
    // Read.
    const QDir fixtures(QStringLiteral(PALLORA_WORKBOOKS));
    for (const QString &name : fixtures.entryList({ QStringLiteral("*.xlsx") }, QDir::Files, QDir::Name))
        if (AnswerWorkbook::read(fixtures.filePath(name)).outcome == AnswerWorkbook::Outcome::Read)
            m_workbooks << fixtures.filePath(name);
}

CrashWorker::~CrashWorker() = default;

bool CrashWorker::start(const QStringList &arguments, QString *message)
{
    // Kept so that restartProgram can start again with the same arguments.
    m_arguments = arguments;
    // As the program starts: the lock first, then the start-up check.
    const QString folder
        = DataFolder::resolve(DataFolder::fromArguments(arguments), QCoreApplication::applicationDirPath());
    QDir().mkpath(folder);
    DataFolder::setCurrent(folder);
    // The folder is made current before the lock is taken. A failure is reported through message,
    // and the window is not built.
    if (!InstanceLock::acquire(folder)) {
        *message = QStringLiteral("the folder's lock was not taken");
        return false;
    }
    const Startup s = Startup::prepare(arguments, QCoreApplication::applicationDirPath());
    if (!s.ok) {
        *message = s.message;
        return false;
    }
    m_main = std::make_unique<Frm1>();
    // No look for a newer release during the run.
    if (auto *updateCheck = m_main->findChild<QTimer *>(QStringLiteral("Timer3")))
        updateCheck->stop();
    m_main->show();
    return true;
}

// The window is destroyed and its deferred deletes run before closeAll, so no widget still holds a
// connection. A failed start writes a startfail line for the checker and exits with 3.
void CrashWorker::restartProgram()
{
    m_main.reset();
    settle();
    Database::closeAll();
    QString message;
    if (!start(m_arguments, &message)) {
        m_log.write({ { "t", "startfail" }, { "why", message } });
        std::exit(3);
    }
}

// Lists the Code column of IDE in rowid order, and gives an empty list if the query fails.
QStringList CrashWorker::codes() const
{
    QStringList out;
    QSqlQuery q(Database::connection(Schema::MainFile));
    if (q.exec(QStringLiteral("SELECT Code FROM IDE ORDER BY rowid")))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

// Lists the backup folder's files with Backup::Extension, sorted by name.
QStringList CrashWorker::backups() const
{
    return QDir(Backup::backupFolder())
        .entryList({ QStringLiteral("*.") + Backup::Extension }, QDir::Files, QDir::Name);
}

// Picks an index below the list size from m_rng. An empty list gives an empty string.
QString CrashWorker::pick(const QStringList &list)
{
    return list.isEmpty() ? QString() : list.at(int(m_rng.bounded(int(list.size()))));
}

// Only warning and critical boxes count, each as one "title: text" line.
QString CrashWorker::reported() const
{
    QStringList out;
    for (const PromptRecorder::Message &m : m_prompts.messages)
        if (m.icon == QMessageBox::Warning || m.icon == QMessageBox::Critical)
            out << m.title + QStringLiteral(": ") + m.text;
    return out.join(QLatin1Char('\n'));
}

void CrashWorker::step()
{
    m_prompts.clear();
    // The weights add up to 100.
    const QList<QPair<QString, int>> weights { { "reg", 19 }, { "test", 19 }, { "sheet", 17 }, { "taf", 15 },
        { "import", 6 }, { "delete", 5 }, { "clinic", 2 }, { "logo", 2 }, { "backup", 9 }, { "restore", 6 } };
    QString op = m_only.isEmpty() ? QString() : m_only.at(m_turn++ % m_only.size());
    if (op.isEmpty()) {
        // The roll is consumed weight by weight. Roll 40 leaves 21 after reg and 2 after test,
        // then -15 at sheet, so sheet is chosen. A roll past every weight leaves op at the last
        // entry.
        int roll = between(1, 100);
        for (const auto &w : weights) {
            op = w.first;
            if ((roll -= w.second) <= 0)
                break;
        }
    }
    // With no subject yet, a registration is made whatever op was chosen.
    if (codes().isEmpty() || op == QLatin1String("reg"))
        registerSubject();
    else if (op == QLatin1String("test"))
        answerInTestSession();
    else if (op == QLatin1String("sheet"))
        typeOnAnswerSheet();
    else if (op == QLatin1String("taf"))
        saveInterpretation();
    else if (op == QLatin1String("import"))
        importWorkbook();
    else if (op == QLatin1String("delete"))
        deleteSubject();
    else if (op == QLatin1String("clinic"))
        editClinic();
    else if (op == QLatin1String("logo"))
        chooseLogo();
    else if (op == QLatin1String("backup"))
        makeBackup();
    else if (op == QLatin1String("restore"))
        restoreBackup();
    settle();
}

// Opens the form with Command1 and logs nothing if Frame10 does not appear. Success needs the
// panel closed, no notices and no warning or critical box after Command8.
void CrashWorker::registerSubject()
{
    auto field = [this](const char *name) { return m_main->findChild<QLineEdit *>(QLatin1String(name)); };
    auto list = [this](const char *name) { return m_main->findChild<QComboBox *>(QLatin1String(name)); };
    QWidget *panel = m_main->findChild<QWidget *>(QStringLiteral("Frame10"));
    m_main->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    if (!panel->isVisible())
        return;
    QString code = field("Text11")->text();
    // An empty code field is filled with "1".
    if (code.isEmpty())
        code = QStringLiteral("1");
    const QString age = QString::number(between(16, 80));
    // The code and age are sometimes typed in Persian digits, while the logged code and age stay
    // as ASCII.
    field("Text11")->setText(chance(20) ? persianDigits(code) : code);
    field("Text6")->setText(pick(FirstNames));
    field("Text5")->setText(pick(LastNames));
    field("Text7")->setText(chance(30) ? persianDigits(age) : age);
    field("Text8")->setText(pick(Educations));
    for (const char *name : { "Combo1", "Combo2", "Combo3" })
        list(name)->setCurrentIndex(between(0, list(name)->count() - 1));

    // What the row must hold once saved (digits as ASCII).
    const QJsonObject ide { { "FName", field("Text6")->text() }, { "LName", field("Text5")->text() }, { "Sen", age },
        { "Tahsil", field("Text8")->text() }, { "Date", TextRules::toAsciiDigits(field("Text99")->text()) },
        { "Time", field("Text9")->text() }, { "Taahol", list("Combo1")->currentText() },
        { "Jens", list("Combo2")->currentText() }, { "Group", list("Combo3")->currentText() } };
    const int n = m_log.intent(QStringLiteral("reg"), { { "code", code }, { "ide", ide } });
    m_main->findChild<QPushButton *>(QStringLiteral("Command8"))->click();
    if (!panel->isVisible() && m_prompts.notices.isEmpty() && reported().isEmpty())
        m_log.ack(n);
    else
        m_log.nak(n, (m_prompts.notices + QStringList { reported() }).join(QLatin1Char('\n')));
}

// Logs nothing unless Command67 shows a visible ClinicName field. Prompts are cleared again so
// only those from the save count. Success needs that exact notice text and no warnings.
void CrashWorker::editClinic()
{
    m_main->findChild<QPushButton *>(QStringLiteral("Command67"))->click();
    auto *name = m_main->findChild<QLineEdit *>(QStringLiteral("ClinicName"));
    if (!name || !name->isVisible())
        return;
    const QString clinic = QStringLiteral("کلينيک %1").arg(between(1, 99999));
    name->setText(clinic);
    m_prompts.clear();
    const int n = m_log.intent(QStringLiteral("clinic"), { { "name", clinic } });
    m_main->findChild<QPushButton *>(QStringLiteral("CmdClinicSave"))->click();
    if (m_prompts.notices.contains(QStringLiteral("تغييرات با موفقيت ذخيره شد")) && reported().isEmpty())
        m_log.ack(n);
    else
        m_log.nak(n, (m_prompts.notices + QStringList { reported() }).join(QLatin1Char('\n')));
}

// The logo as the settings menu stores a chosen picture.
void CrashWorker::chooseLogo()
{
    // Each side is 8 to 40 pixels, and the fill colour is the low 24 bits of one random number.
    QImage picture(between(8, 40), between(8, 40), QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(m_rng.generate() & 0xffffff));
    // The digest of the encoded picture is logged before the save, so the checker knows what the
    // stored logo must be.
    const int n
        = m_log.intent(QStringLiteral("logo"), { { "logo", DataState::logoDigest(ClinicLogo::encode(picture)) } });
    QString error;
    if (ClinicLogo::save(DataFolder::current(), picture, &error))
        m_log.ack(n);
    else
        m_log.nak(n, error);
}

void CrashWorker::makeBackup()
{
    // Only three fixed names are used, so names repeat across steps. A quarter of the time the
    // program's default name is built from the Persian date and h.mm time.
    QString name = QStringLiteral("crash-%1.%2").arg(between(1, 3)).arg(Backup::Extension);
    if (chance(25)) {
        const QDateTime now = QDateTime::currentDateTime();
        name = Backup::defaultFileName(Module7::ToPersianDateText(now.date(), 4), now.toString(QStringLiteral("h.mm")));
    }
    const int n = m_log.intent(QStringLiteral("backup"), { { "file", name } });
    ChunkedCopy::Options options;
    // Each piece first gives IoKillSwitch a chance to kill the process, then lets the copy go on.
    options.beforePiece = [](qint64, qint64) {
        IoKillSwitch::step();
        return true;
    };
    const ChunkedCopy::Result r = Backup::backUpRecord(QDir(Backup::backupFolder()).filePath(name), options);
    if (!r.ok) {
        m_log.nak(n, r.error);
        return;
    }
    m_log.ack(n);
    // The program restarts only after the ack is on disk.
    restartProgram();
}

void CrashWorker::restoreBackup()
{
    const QString name = pick(backups());
    // With no backup to restore, nothing is logged.
    if (name.isEmpty())
        return;
    const int n = m_log.intent(QStringLiteral("restore"), { { "file", name } });
    ChunkedCopy::Options options;
    options.beforePiece = [](qint64, qint64) {
        IoKillSwitch::step();
        // Events are also processed between pieces of the restore.
        QCoreApplication::processEvents();
        return true;
    };
    const Backup::RestoreResult r = Backup::restoreRecord(QDir(Backup::backupFolder()).filePath(name), options);
    if (!r.ok) {
        m_log.nak(n, r.error);
        return;
    }
    // The ack carries the file name of the safety copy the restore made.
    m_log.ack(n, { { "safety", QFileInfo(r.safetyCopy).fileName() } });
    restartProgram();
}
