/*
 * A modal dialog that picks a subject by code, reads the answer items from a workbook into hidden
 * holding fields, shows a summary of them, and stores them through AnswerImport. The constructor
 * loads the subject set and two staging sets, builds the controls, and fills the holding fields
 * from the staging rows, with Read and Save disabled. chooseSubject sets m_code and enables Read.
 * readWorkbook fills the holding fields, sets m_unsaved and enables Save. saveAnswers hands
 * heldAnswers() to AnswerImport and asks before each kind of doubtful save. m_unsaved makes
 * choosing another subject or closing ask first; the file chooser and URL opener are replaceable
 * function objects.
 */
#include "capture/FrmFile.h"

#include "app/ApplyWindowSkin.h"
#include "app/CaptionLabel.h"
#include "app/Prompts.h"
#include "capture/AnswerImport.h"
#include "capture/AnswerStore.h"
#include "capture/AnswerTemplate.h"
#include "capture/AnswerWorkbook.h"
#include "capture/ItemRanges.h"
#include "store/CodeLookup.h"
#include "store/DataFolder.h"
#include "store/Fonts.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/Transaction.h"
#include "store/Twips.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace
{
const QString NeedCode = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
const QString NoSubject = QStringLiteral("فردي با اين مشخصات وجود ندارد");
const QString Title = QStringLiteral("پيام");

// The folder of the last workbook chosen in this session.
QString &lastFolder()
{
    // Initialised once, on first use, to the Documents folder. chooseWithDialog overwrites it, so
    // every later dialog in this process opens where the last file was picked.
    static QString last = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return last;
}

QString chooseWithDialog(QWidget *parent, FrmFile::FileDialog kind)
{
    QString chosen;
    if (kind == FrmFile::FileDialog::OpenWorkbook)
        chosen = QFileDialog::getOpenFileName(
            parent, QStringLiteral("انتخاب فايل اكسل"), lastFolder(), QStringLiteral("xlsx (*.xlsx);;xls (*.xls)"));
    else
        chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("ذخيره فايل خام اكسل"),
            QDir(lastFolder()).filePath(QStringLiteral("Pallora-Excel.xlsx")), QStringLiteral("xlsx (*.xlsx)"));
    // A cancelled dialog returns an empty text and leaves the remembered folder unchanged.
    if (!chosen.isEmpty())
        lastFolder() = QFileInfo(chosen).absolutePath();
    return chosen;
}
} // namespace

FrmFile::FrmFile(QWidget *parent, UrlOpener openUrl)
    : QDialog(parent)
    , m_openUrl(openUrl ? std::move(openUrl) : UrlOpener([](const QUrl &u) { return QDesktopServices::openUrl(u); }))
    , m_chooseFile(chooseWithDialog)
    , m_links(VendorLinks::load(DataFolder::current()))
    , m_subjects(new RecordSet(Schema::MainFile, Schema::IDE, this))
    , m_staging1(new RecordSet(Schema::LogoFile, Schema::Answer, this))
    , m_staging2(new RecordSet(Schema::LogoFile, Schema::Answer2, this))
{
    setObjectName(QStringLiteral("FrmFile"));
    setWindowTitle(QStringLiteral("فايل آزمودني"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setLayoutDirection(Qt::RightToLeft);
    const QRect place = Twips::rect(3855, 2820, 6720, 3015);
    setFixedSize(place.size());
    move(place.topLeft());
    m_subjects->setObjectName(QStringLiteral("Adodc9"));
    m_staging1->setObjectName(QStringLiteral("Adodc2"));
    m_staging2->setObjectName(QStringLiteral("Adodc3"));
    // Each set is loaded here, before loadStagingRows reads the staging values.
    for (RecordSet *rs : { m_subjects, m_staging1, m_staging2 })
        rs->refresh();
    // buildControls must run first: loadStagingRows indexes m_held and setState touches m_read and
    // m_save, which it creates.
    buildControls();
    loadStagingRows();
    ApplyWindowSkin(this);
    // Neither reading nor saving is possible until a subject has been chosen.
    setState(false, false);
}

void FrmFile::buildControls()
{
    const QFont font = Fonts::nazanin(12, true);
    auto *caption = new CaptionLabel(QStringLiteral(": نام آزمودني"), this);
    caption->setObjectName(QStringLiteral("SkinLabel1"));
    caption->setFont(font);
    caption->setGeometry(Twips::rect(5055, 120, 1545, 450));
    caption->setContentsMargins(4, 0, 6, 0);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("SkinLblName"));
    m_name->setFont(font);
    m_name->setTextFormat(Qt::PlainText); // a stored name, never markup
    m_name->setFrameShape(QFrame::StyledPanel);
    m_name->setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);
    m_name->setContentsMargins(6, 0, 6, 0);
    m_name->setGeometry(Twips::rect(120, 120, 4860, 450));

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("LblSummary"));
    m_summary->setFont(Fonts::nazanin(11, false));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setAlignment(Qt::AlignTop | Qt::AlignRight | Qt::AlignAbsolute);
    m_summary->setGeometry(Twips::rect(120, 660, 6480, 720));

    // One table drives the creation of the buttons; each entry holds the address of the member
    // pointer that the loop fills.
    const struct {
        QPushButton **button;
        const char *name;
        QString caption;
        QRect place;
    } buttons[] = {
        { &m_choose, "Command1", QStringLiteral("انتخاب آزمودني"), Twips::rect(4530, 1470, 2070, 540) },
        { &m_read, "Command2", QStringLiteral("انتخاب فايل اكسل"), Twips::rect(2325, 1470, 2070, 540) },
        { &m_save, "Command3", QStringLiteral("ذخيره"), Twips::rect(120, 1470, 2070, 540) },
        { &m_download, "Command5", QStringLiteral("دانلود فايل خام اكسل"), Twips::rect(3420, 2175, 3180, 540) },
        { &m_exit, "Command4", QStringLiteral("خروج"), Twips::rect(120, 2175, 3180, 540) },
    };
    for (const auto &b : buttons) {
        *b.button = new QPushButton(b.caption, this);
        (*b.button)->setObjectName(QLatin1String(b.name));
        (*b.button)->setFont(font);
        (*b.button)->setGeometry(b.place);
        (*b.button)->setAutoDefault(false);
    }
    connect(m_choose, &QPushButton::clicked, this, &FrmFile::chooseSubject);
    connect(m_read, &QPushButton::clicked, this, &FrmFile::readWorkbook);
    connect(m_save, &QPushButton::clicked, this, &FrmFile::saveAnswers);
    connect(m_download, &QPushButton::clicked, this, &FrmFile::downloadTemplate);
    // Exit goes through reject, so the unsaved-answers question is asked there as well.
    connect(m_exit, &QPushButton::clicked, this, &FrmFile::reject);

    m_codeField = new QLineEdit(this);
    m_codeField->setObjectName(QStringLiteral("Text16"));
    m_codeField->hide();
    // The holding fields live in a hidden panel.
    auto *holding = new QFrame(this);
    holding->setObjectName(QStringLiteral("Frame1"));
    // Item numbers are 1-based, so item n lives in m_held[n - 1]; heldAnswers() returns them in
    // the same order.
    for (int item = 1; item <= Schema::ItemCount; ++item) {
        auto *field = new QLineEdit(holding);
        field->setObjectName(QStringLiteral("TxtKLID(%1)").arg(item));
        m_held << field;
    }
    holding->hide();
}

void FrmFile::loadStagingRows()
{
    // The holding fields start with the staging rows' values; nothing of
    // them is stored, since saving needs a workbook read into all 187.
    for (int item = 1; item <= Schema::ItemCount; ++item) {
        // Items up to FirstHalfLast come from the first staging set and the rest from the second;
        // the column is named by the item number.
        RecordSet *rs = item <= Schema::FirstHalfLast ? m_staging1 : m_staging2;
        m_held[item - 1]->setText(rs->value(QString::number(item)));
    }
}

QStringList FrmFile::heldAnswers() const
{
    QStringList out;
    for (const QLineEdit *f : m_held)
        out << f->text();
    return out;
}

void FrmFile::setState(bool canRead, bool canSave)
{
    m_read->setEnabled(canRead);
    m_save->setEnabled(canSave);
}

bool FrmFile::mayDropRead(const QString &question)
{
    // The check short-circuits, so there is no prompt when nothing is unsaved. No is the default
    // button, so a hasty Enter keeps the read answers.
    return !m_unsaved
        || Prompts::message(this, QMessageBox::Question, Title,
               QStringLiteral("پاسخهاي خوانده شده از فايل اكسل ذخيره نشده است. ") + question,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void FrmFile::chooseSubject()
{
    if (!mayDropRead(QStringLiteral("بدون ذخيره آزمودني ديگري انتخاب مي کنيد؟")))
        return;
    QString typed;
    // Both a cancelled prompt and blank input end here. The current subject and any read answers
    // are then kept, because the code below is not reached.
    if (!Prompts::input(this, QStringLiteral("Enter Code "), QStringLiteral(" Plese Insert Code "), &typed)
        || typed.trimmed().isEmpty()) {
        ShowNotice(this, NeedCode);
        return;
    }
    m_codeField->setText(typed);
    // Whatever was read belonged to the subject chosen before.
    m_unsaved = false;
    m_summary->clear();
    // An empty result means no subject matched. The name shown below is read from m_subjects after
    // this lookup.
    const QString code = CodeLookup::filter(*m_subjects, typed);
    if (code.isEmpty()) {
        // Nothing can be read or saved until a registered subject is chosen.
        m_code.clear();
        m_name->clear();
        setState(false, false);
        ShowNotice(this, NoSubject);
        return;
    }
    m_code = code;
    {
        // The subject's answer rows, when missing, are added now (the save
        // adds them too, should this fail).
        Transaction tx(Schema::MainFile);
        RecordSet answer(Schema::MainFile, Schema::Answer), answer2(Schema::MainFile, Schema::Answer2);
        // Once ok is false, the second set is still filtered, but no row is added to it.
        bool ok = tx.isActive();
        for (RecordSet *rs : { &answer, &answer2 }) {
            rs->setFilter(QStringLiteral("code"), code);
            if (ok && rs->bof()) {
                AnswerStore::ensureRow(*rs, code);
                ok = rs->update();
            }
        }
        if (ok)
            tx.commit();
    }
    m_name->setText(
        m_subjects->value(QStringLiteral("FName")) + QLatin1Char(' ') + m_subjects->value(QStringLiteral("LName")));
    // Read becomes possible; Save stays off until a workbook has been read.
    setState(true, false);
}

QString FrmFile::errorA4Text() const
{
    // When no site is configured, the text points to the template download button instead of an
    // address.
    const QString site = m_links.site().toString();
    return QStringList { QStringLiteral("نام فايل و فولدري كه فايل اكسل را انتخاب ميكنيد نبايد فارسي باشد"),
        QStringLiteral("و يا اين فايل دستكاري شده و يا اشتباه انتخاب شده است"),
        QStringLiteral(" لطفا فايل اصلي را از سايت دانلود كنيد "), QString(), QStringLiteral(" آدرس سايت "),
        QLatin1Char(' ')
            + (site.isEmpty() ? QStringLiteral("(فايل خام را با دکمه «دانلود فايل خام اكسل» بسازيد)") : site)
            + QLatin1Char(' ') }
        .join(QLatin1Char('\n'));
}

void FrmFile::readWorkbook()
{
    // Returns silently without a subject; the Read button is disabled then anyway.
    if (m_code.isEmpty())
        return;
    // An empty path means the user cancelled, and it is reported as Error A3.
    const QString file = m_chooseFile(this, FileDialog::OpenWorkbook);
    if (file.isEmpty()) {
        Prompts::message(
            this, QMessageBox::Warning, QStringLiteral("Error A3"), QStringLiteral(" عمليات با مشکل مواجه شده است "));
        return;
    }
    const AnswerWorkbook::Reading r = AnswerWorkbook::read(file);
    // Outcomes are checked in order: an over-long cell, then a wrong marker. Any other outcome
    // that is not Read gets the general A4 text.
    if (r.outcome == AnswerWorkbook::Outcome::CellTooLong) {
        Prompts::message(this, QMessageBox::Warning, QStringLiteral("Error A4"),
            QStringLiteral("کارپوشه پذيرفته نشد: %1؛ پاسخ هر سوال الف، ب يا ج (يا 3، 2، 1) است.").arg(r.detail));
        return;
    }
    if (r.outcome == AnswerWorkbook::Outcome::WrongMarker) {
        Prompts::message(this, QMessageBox::Information, QStringLiteral("Error A1"),
            QStringLiteral(" فايل انتخاب شده قابل بارگذاري نيست "));
        return;
    }
    if (r.outcome != AnswerWorkbook::Outcome::Read) {
        Prompts::message(this, QMessageBox::Information, QStringLiteral("Error A4"), errorA4Text());
        return;
    }
    // On success the workbook cells replace the staging values in item order.
    for (int i = 0; i < Schema::ItemCount; ++i)
        m_held[i]->setText(r.cells[i]);
    const AnswerWorkbook::Summary summary = AnswerWorkbook::summarize(r.cells);
    const QString said = AnswerWorkbook::describe(summary);
    m_summary->setText(said);
    // The summary turns red when it is not clean; an empty style sheet returns it to the skin's
    // colours.
    m_summary->setStyleSheet(summary.clean() ? QString() : QStringLiteral("color: #b00020;"));
    m_unsaved = true;
    setState(true, true);
    Prompts::message(this, QMessageBox::Information, Title,
        QStringLiteral("  داده ها با موفقيت وارد سيستم شدند ")
            + (summary.clean() ? QString() : QLatin1Char('\n') + said));
}

bool FrmFile::saveAnswers()
{
    // The public method checks the button state itself, so a direct call cannot save answers that
    // were never read.
    if (m_code.isEmpty() || !m_save->isEnabled())
        return false;
    // Cells that are no answer, and empty values over stored answers, are
    // stored only when the user says so.
    AnswerImport::Consent consent;
    // Each refusal from AnswerImport becomes a question, and a Yes sets its consent flag and
    // retries. Example: with odd cells and blanked answers, the first call gives OddCells, Yes
    // sets oddAsEmpty, the second gives WouldBlank, Yes sets blankStored, and the third gives
    // Saved.
    for (;;) {
        const AnswerImport::Outcome o = AnswerImport::save(m_code, heldAnswers(), consent);
        switch (o.status) {
        case AnswerImport::Status::Saved:
            m_unsaved = false;
            Prompts::message(this, QMessageBox::Warning, Title, QStringLiteral("اطلاعات با موفقيت ذخيره شد"));
            return true;
        case AnswerImport::Status::OddCells:
            if (!askBeforeSaving(QStringLiteral("%1 خانه کارپوشه پاسخ نيست (سوال %2)؛ پاسخ هر سوال الف، ب يا ج "
                                                "(يا 3، 2، 1) است.\nاين سوالها بي پاسخ ذخيره شوند؟")
                                     .arg(o.odd.size())
                                     .arg(ItemRanges::text(o.odd))))
                return false;
            consent.oddAsEmpty = true;
            continue;
        case AnswerImport::Status::WouldBlank:
            if (!askBeforeSaving(QStringLiteral("با ذخيره اين کارپوشه %1 پاسخ ذخيره شده اين آزمودني پاک مي شود "
                                                "(سوال %2).\nپاسخها پاک شوند؟")
                                     .arg(o.blanked.size())
                                     .arg(ItemRanges::text(o.blanked))))
                return false;
            consent.blankStored = true;
            continue;
        case AnswerImport::Status::NoSubject:
            // The subject has vanished, so the code is dropped and both actions are disabled until
            // another subject is chosen.
            m_code.clear();
            m_name->clear();
            setState(false, false);
            Prompts::message(this, QMessageBox::Critical, Title,
                QStringLiteral("پاسخها ذخيره نشد: اين آزمودني ديگر در فهرست آزمودنيها نيست."));
            return false;
        // m_unsaved and the enabled Save button stay as they are, so the user can try saving
        // again.
        case AnswerImport::Status::Failed:
            Prompts::message(this, QMessageBox::Critical, Title,
                QStringLiteral("پاسخها ذخيره نشد و هيچ پاسخي از اين آزمودني تغيير نکرد. مي توانيد دوباره ذخيره کنيد.\n")
                    + o.error);
            return false;
        }
    }
}

bool FrmFile::askBeforeSaving(const QString &question)
{
    return Prompts::message(
               this, QMessageBox::Question, Title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void FrmFile::downloadTemplate()
{
    // When the links give a non-empty address, the opener handles it and no local file is written.
    const QUrl vendor = m_links.onSite(QStringLiteral("Soft/Pallora/Pallora-Excel.zip"));
    if (!vendor.isEmpty()) {
        m_openUrl(vendor);
        return;
    }
    // Otherwise a blank template is written to a file the user picks; cancelling does nothing.
    const QString file = m_chooseFile(this, FileDialog::SaveTemplate);
    if (file.isEmpty())
        return;
    QString error;
    if (AnswerTemplate::write(file, &error))
        ShowNotice(this, QStringLiteral("فايل خام اكسل ذخيره شد"));
    else
        Prompts::message(this, QMessageBox::Critical, Title, QStringLiteral("فايل خام ذخيره نشد.\n") + error);
}

void FrmFile::reject()
{
    if (!mayDropRead(QStringLiteral("بدون ذخيره خارج مي شويد؟")))
        return;
    // The user has agreed to drop the answers, so the flag is cleared before the dialog closes.
    m_unsaved = false;
    QDialog::reject();
}
