// Speed of the printed reports and the Word document.  A batch of pages of
// each report goes to a PDF file and is compared with the floor: a PDF of
// the same number of pages that only draws the same texts, in the same
// faces, with QPdfWriter.  Prints a table; exits with status 1 when a batch
// takes more than three times its floor.
// Run: build/bench/output/bench_output [PAGES]   (default 100)
#include "output/ChartPicture.h"
#include "output/ReportBook.h"
#include "output/ReportContent.h"
#include "output/TextBlock.h"
#include "output/WordExport.h"
#include "profile/ChartGeometry.h"
#include "profile/ProfileRenderer.h"
#include "store/Fonts.h"
#include "store/Schema.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace
{

// Answers follow 1 + (n·(i+3)) % 3: for i = 1, item 1 gives 1 + 4 % 3 = 2 and item 2 gives 1 + 8 %
// 3 = 3. Odd i are "زن" and even i "مرد", and the scores are computed with that sex.
SubjectRecord subject(int i)
{
    SubjectRecord s;
    s.fields = { QString::number(i), "سارا", "احمدي", i % 2 ? "زن" : "مرد", QString::number(20 + i % 40), "متأهل",
        "کارشناسي", "1403/01/17", "10:15", "C" };
    QStringList answers;
    for (int n = 1; n <= Schema::ItemCount; ++n)
        answers << QString::number(1 + (n * (i + 3)) % 3);
    s.scores = FactorScores::compute(answers, s.sex());
    return s;
}

// The logo is a real 300×200 image in a single colour, so the profile report pays the cost of
// drawing a picture.
ClinicDetails clinic()
{
    ClinicDetails c;
    c.name = "مرکز مشاوره آرامش";
    c.address = "تهران، خيابان وليعصر، کوچه بهار، پلاک 12";
    c.contacts = "info@aramesh.example\r\nwww.aramesh.example\r\n021-88001122\r\n";
    c.showLogo = true;
    c.logo = QImage(300, 200, QImage::Format_RGB32);
    c.logo.fill(QColor(30, 110, 150));
    return c;
}

const QString Interpretation = QStringLiteral(
    "نمره بالا در عامل A نشان مي دهد که آزمودني فردي گرم و مردم آميز است و از بودن در کنار ديگران لذت مي برد. "
    "او به آساني با افراد تازه ارتباط برقرار مي کند و به احساسات و نيازهاي اطرافيان توجه نشان مي دهد.\r\n"
    "نمره پايين در عامل C بيانگر آن است که آزمودني در برابر فشارهاي روزمره زودتر آشفته مي شود و بهتر است "
    "اين يافته در کنار ساير عوامل نيمرخ تفسير شود.\r\n"
    "در عامل Q4 نمره آزمودني در ميانه است و نشانه اي از تنش بيش از اندازه ديده نمي شود.");

// Converts the timer's nanoseconds to seconds as a double.
double seconds(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}

// The floor: every text of the pages drawn once with QPdfWriter, nothing
// else.
double floorPdf(const QString &path, int pages, const QList<QList<QPair<QFont, QString>>> &texts)
{
    QElapsedTimer t;
    t.start();
    QPdfWriter pdf(path);
    pdf.setPageLayout(ReportBook::pageLayout());
    pdf.setResolution(600);
    QPainter p(&pdf);
    const QRectF page(0, 0, pdf.width(), pdf.height());
    // Scales the 10800-unit page width onto the device's width, on both axes, so the text
    // rectangles below do not depend on the 600 dpi resolution.
    p.scale(page.width() / 10800, page.width() / 10800);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            pdf.newPage();
        // Each page starts at y 100; each text moves y down by its used height, at least 200, and
        // y returns to 100 after passing 15000.
        double y = 100;
        // texts[i % texts.size()] reuses the lists in turn; main passes one list per page.
        for (const auto &[font, text] : texts[i % texts.size()]) {
            p.setFont(font);
            const QRectF r(100, y, 10500, 4000);
            QRectF used;
            p.drawText(r, Qt::AlignRight | Qt::TextWordWrap, text, &used);
            y += qMax(200.0, used.height());
            if (y > 15000)
                y = 100;
        }
    }
    p.end();
    return seconds(t);
}

// Gathers one profile page's texts with the fonts they are drawn in: header and body fields, then
// for each of the 16 factors its pole caption and a line of letter, letter and sten, and finally
// the scale row.
QList<QPair<QFont, QString>> profileTexts(const ProfileReport &r)
{
    auto f = [](const QString &face, double pt) { return TextBlock::reportFont(face, pt); };
    QList<QPair<QFont, QString>> t { { f(Fonts::Nazanin, 15.75), r.clinic.name },
        { f(Fonts::ArabicTransparent, 12), "16 Personality Factors " },
        { f(Fonts::Nazanin, 9.75), "تاريخ اجراي آزمون:" }, { f(Fonts::Nazanin, 9.75), r.testDate },
        { f(Fonts::Nazanin, 9.75), r.summary }, { f(Fonts::Nazanin, 11.25), r.interpretation },
        { f(Fonts::Titr, 9.75), r.clinic.address }, { f(Fonts::Calibri, 9.75), r.clinic.contacts } };
    const QFont chart = f(Fonts::Nazanin, 10);
    t.append({ chart, "نمرات تراز شده" });
    for (int k = 0; k < 16; ++k) {
        t.append({ chart, ChartGeometry::poleCaptions()[k] });
        t.append({ chart,
            ChartGeometry::factorLetters()[k] + "  " + ChartGeometry::factorLetters()[k] + "  "
                + r.chart.stens.value(k) });
    }
    t.append({ chart, "1 2 3 4 5 6 7 8 9 10" });
    return t;
}

QList<QPair<QFont, QString>> sheetTexts(const ScoringSheet &s)
{
    // Each caption and value is a text of its own on the sheet.
    const QFont n = TextBlock::reportFont(Fonts::Nazanin, 11), titr = TextBlock::reportFont(Fonts::Titr, 16);
    QList<QPair<QFont, QString>> t { { titr, s.clinicName }, { titr, " تست شخصيتي 16 عاملي پالورا" },
        { n, "عوامل مرتبه دوم" }, { n, ":آدرس" }, { n, s.address } };
    for (const QString &v : QStringList { "نام", "نام خانوادگي", "سن", "جنس", "تاهل", "گروه", "تاريخ", "ميزان تحصيلات",
             s.firstName, s.lastName, s.age, s.sex, s.maritalStatus, s.group, s.date, s.education, "برون گرايي",
             "اضطراب", "انعطاف پذيري", "استقلال", "کنترل غرايز", "سازگاري", "قدرت رهبري", "خلاقيت" })
        t.append({ n, v });
    for (const QString &v : s.secondOrder)
        t.append({ n, v });
    // For each score row, its heading and then letter and value per factor; value(k) yields an
    // empty string where a row has fewer than 16 values.
    for (const auto &[heading, values] : { qMakePair(QString("نمره خام"), s.raw),
             qMakePair(QString("هنجار ايراني"), s.iranian), qMakePair(QString("هنجار خارجي"), s.foreign) }) {
        t.append({ n, heading });
        for (int k = 0; k < 16; ++k) {
            t.append({ n, ChartGeometry::factorLetters()[k] });
            t.append({ n, values.value(k) });
        }
    }
    return t;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before QGuiApplication is constructed, since the platform plugin is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Installed before any report or floor text is laid out, so both measurements use the same
    // faces.
    Fonts::install();
    // The optional argument is the page count, which is also the number of subjects built.
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100;
    QTemporaryDir dir;
    QTextStream out(stdout);
    const ClinicDetails c = clinic();
    QList<SubjectRecord> subjects;
    for (int i = 0; i < pages; ++i)
        subjects << subject(i + 1);

    bool withinTarget = true;
    out << "| What | " << pages << " pages | pages/s | floor | against the floor |\n|---|---|---|---|---|\n";
    // kind 0 is the profile report and kind 1 the scoring sheet, each with a fresh book. Building
    // the content and the text lists is outside t, which times writePdf alone.
    for (int kind = 0; kind < 2; ++kind) {
        ReportBook book;
        QList<QList<QPair<QFont, QString>>> texts;
        QElapsedTimer build;
        build.start();
        for (const SubjectRecord &s : subjects) {
            if (kind == 0) {
                ProfileReport r = ReportContent::profileReport(ProfileSheet::Bar, NormSet::Iranian, s, c);
                r.interpretation = Interpretation;
                texts << profileTexts(r);
                book.add(r);
            } else {
                const ScoringSheet sheet = ReportContent::scoringSheet(s, c);
                texts << sheetTexts(sheet);
                book.add(sheet);
            }
        }
        QString error;
        QElapsedTimer t;
        t.start();
        if (!book.writePdf(dir.filePath("book.pdf"), &error)) {
            out << "cannot write: " << error << "\n";
            return 2;
        }
        const double ours = seconds(t);
        // The floor draws the same number of pages with the texts gathered for this kind.
        const double floor = floorPdf(dir.filePath("floor.pdf"), pages, texts);
        const double ratio = ours / floor;
        // Any kind over three times its floor makes the exit status 1: 2.4 s against 0.7 s gives a
        // ratio of 3.43.
        withinTarget = withinTarget && ratio <= 3.0;
        out << "| " << (kind == 0 ? "profile report (bar chart, logo, interpretation)" : "scoring sheet") << " | "
            << QString::number(ours, 'f', 2) << " s | " << QString::number(pages / ours, 'f', 0) << " | "
            << QString::number(floor, 'f', 2) << " s | " << QString::number(ratio, 'f', 2) << "× |\n";
    }

    // The Word document: the chart picture at twice the screen's
    // resolution, PNG, the text, the package, written and renamed.
    const int documents = qMax(1, pages / 5);
    // One Word document per five pages, at least one: 100 pages give 20 documents, and the table
    // shows the average milliseconds per document.
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < documents; ++i) {
        const SubjectRecord &s = subjects[i];
        const ProfileSheet sheet = ReportContent::chartSheet(ProfileSheet::Line, NormSet::Iranian, s);
        const WordExport::Content content
            = WordExport::content(sheet, c, s.date(), ReportContent::summary(sheet.kind, s), Interpretation);
        QString error;
        if (!WordExport::writeTo(dir.filePath(QStringLiteral("d%1.docx").arg(i)), content, &error)) {
            out << "cannot write: " << error << "\n";
            return 2;
        }
    }
    out << "| Word document (line chart, text) | " << documents << " documents | "
        << QString::number(seconds(t) * 1000 / documents, 'f', 0) << " ms each | | |\n";
    out.flush();
    return withinTarget ? 0 : 1;
}
