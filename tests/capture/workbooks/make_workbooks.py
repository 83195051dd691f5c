#!/usr/bin/python3
"""Makes the fixture workbooks of the workbook reader tests (run once; the
results are committed beside this script).

    /usr/bin/python3 tests/capture/workbooks/make_workbooks.py

Two files here are not made by this script: freexl-crash.xls is a damaged
copy of libreoffice.xls on which FreeXL 1.0.6 crashes, found by
tst_workbookfuzz (PALLORA_FUZZ_COUNT=40000, the 11,756th damaged .xls);
long-cell.xls is the program's blank template (pallora-cli template) with
3 in F2 and a text of 200 characters in F5, saved as .xls by LibreOffice
(soffice --convert-to xls).

Needs python3-openpyxl, libreoffice-calc-nogui (soffice), python3-uno and zip
(Debian packages).  Every workbook holds the same answers; the tests
expect the texts listed in ANSWERS below.
"""
import os
import shutil
import subprocess
import tempfile
import zipfile

import openpyxl
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SHEET = "Pallora"

# Item -> cell value (item i is in F(i+1)); the others hold (i - 1) % 3 + 1.
SPECIAL = {
    2: " 2 ",     # a text with blanks: stored as "2"
    3: "x",       # stored as "x"
    4: None,      # an empty cell
    5: 2.5,       # a number with a fraction
    7: "۲",       # a Persian digit typed as text
    8: 3.0,       # a float that is whole: reads "3"
    9: "3",       # a number typed as text
}


def value(item):
    return SPECIAL[item] if item in SPECIAL else (item - 1) % 3 + 1


def answers_workbook(path, sheet=SHEET, marker="Pallora", with_other_sheet=True):
    wb = openpyxl.Workbook()
    first = wb.active
    if with_other_sheet:
        first.title = "Notes"
        first["A1"] = "this sheet is not read"
        ws = wb.create_sheet(sheet)
    else:
        first.title = sheet
        ws = first
    ws["E1"] = "شماره سوال"
    ws["F1"] = "پاسخ"
    for item in range(1, 188):
        ws.cell(row=item + 1, column=5, value=item)
        v = value(item)
        if v is not None:
            ws.cell(row=item + 1, column=6, value=v)
    ws["Z3"] = marker
    ws["G2"] = True  # a boolean outside the answers
    wb.save(path)


def items_workbook(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Items"
    ws.append(["id", "QUS", "A", "B", "C"])
    for i in range(1, 188):
        ws.append([i, f"متن سوال {i}", f"الف {i}", f"ب {i}", f"ج {i}"])
    wb.save(path)


def soffice_convert(source, fmt, outdir):
    subprocess.run(["soffice", "--headless", "--norestore", "--convert-to", fmt, "--outdir", outdir, source],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)


EXCEL_SHEET = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x14ac xr" xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac" xmlns:xr="http://schemas.microsoft.com/office/spreadsheetml/2014/revision"><dimension ref="E1:Z188"/><sheetViews><sheetView rightToLeft="1" workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="15" x14ac:dyDescent="0.25"/><sheetData>{rows}</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>"""


def excel_style_workbook(path):
    """The way Excel writes a workbook: shared strings (one with rich-text
    runs and a phonetic hint), styles on every cell, spans, x14ac
    attributes, absolute relationship targets and a calcChain part."""
    strings = ["شماره سوال", "پاسخ", " 2 ", "x", "۲", "3", "Pallora"]
    index = {s: i for i, s in enumerate(strings)}
    rows = []
    for row in range(1, 189):
        cells = []
        if row == 1:
            cells.append(f'<c r="E1" s="1" t="s"><v>{index["شماره سوال"]}</v></c>')
            cells.append(f'<c r="F1" s="1" t="s"><v>{index["پاسخ"]}</v></c>')
        else:
            item = row - 1
            cells.append(f'<c r="E{row}" s="2"><v>{item}</v></c>')
            v = value(item)
            if isinstance(v, str):
                cells.append(f'<c r="F{row}" s="2" t="s"><v>{index[v]}</v></c>')
            elif isinstance(v, float):
                cells.append(f'<c r="F{row}" s="2"><v>{repr(v) if v != int(v) else int(v)}</v></c>')
            elif v is not None:
                cells.append(f'<c r="F{row}" s="2"><v>{v}</v></c>')
            else:
                cells.append(f'<c r="F{row}" s="2"/>')
        if row == 2:
            cells.append('<c r="G2" t="b"><v>1</v></c>')
        if row == 3:
            cells.append(f'<c r="Z3" t="s"><v>{index["Pallora"]}</v></c>')
        rows.append(f'<row r="{row}" spans="5:26" x14ac:dyDescent="0.25">{"".join(cells)}</row>')
    sst = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
           f'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="{len(strings) + 5}" '
           f'uniqueCount="{len(strings)}">']
    for s in strings:
        if s == "Pallora":
            # Rich text in two runs, with a phonetic hint that is not shown.
            sst.append('<si><r><rPr><b/><sz val="11"/><rFont val="Calibri"/></rPr><t>Pal</t></r>'
                       '<r><rPr><sz val="11"/><rFont val="Calibri"/></rPr><t>lora</t></r>'
                       '<rPh sb="0" eb="3"><t>ignored</t></rPh></si>')
        else:
            space = ' xml:space="preserve"' if s != s.strip() else ""
            sst.append(f"<si><t{space}>{s}</t></si>")
    sst.append("</sst>")
    parts = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/><Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/></Types>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x15 xr xr6 xr10 xr2" xmlns:x15="http://schemas.microsoft.com/office/spreadsheetml/2010/11/main"><fileVersion appName="xl" lastEdited="7" lowestEdited="7" rupBuild="27328"/><workbookPr defaultThemeVersion="166925"/><mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"><mc:Choice Requires="x15"><x15ac:absPath url="C:\\Users\\clerk\\Desktop\\" xmlns:x15ac="http://schemas.microsoft.com/office/spreadsheetml/2010/11/ac"/></mc:Choice></mc:AlternateContent><bookViews><workbookView xWindow="-120" yWindow="-120" windowWidth="29040" windowHeight="15840" activeTab="1"/></bookViews><sheets><sheet name="Sheet1" sheetId="2" r:id="rId2"/><sheet name="Pallora" sheetId="1" r:id="rId1"/></sheets><calcPr calcId="191029"/></workbook>',
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId6" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/><Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet1.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml": EXCEL_SHEET.format(rows="".join(rows)),
        "xl/worksheets/sheet2.xml": EXCEL_SHEET.format(rows='<row r="3"><c r="Z3" t="inlineStr"><is><t>Sheet1</t></is></c></row>'),
        "xl/sharedStrings.xml": "".join(sst),
        "xl/styles.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>',
        "xl/calcChain.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="A1" i="1"/></calcChain>',
        "docProps/core.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:creator>clerk</dc:creator></cp:coreProperties>',
        "docProps/app.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"><Application>Microsoft Excel</Application></Properties>',
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text.encode("utf-8"))


def save_with_password(sources_and_filters):
    """Saves workbooks with a password through LibreOffice's UNO bridge
    (files encrypted the way office programs encrypt them)."""
    import uno
    from com.sun.star.beans import NamedValue, PropertyValue

    def prop(name, value):
        p = PropertyValue()
        p.Name, p.Value = name, value
        return p

    with tempfile.TemporaryDirectory() as profile:
        office = subprocess.Popen(["soffice", "--headless", "--norestore", "--nologo",
                                   f"-env:UserInstallation=file://{profile}",
                                   "--accept=pipe,name=pallora_fixtures;urp;"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            local = uno.getComponentContext()
            resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
            for _ in range(120):
                try:
                    ctx = resolver.resolve("uno:pipe,name=pallora_fixtures;urp;StarOffice.ComponentContext")
                    break
                except Exception:
                    time.sleep(0.5)
            desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
            for source, target, filter_name in sources_and_filters:
                doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(source)), "_blank", 0,
                                                   (prop("Hidden", True),))
                secret, kind = NamedValue(), NamedValue()
                secret.Name, secret.Value = "OOXPassword", "secret"
                kind.Name, kind.Value = "CryptoType", "Standard"
                encryption = uno.Any("[]com.sun.star.beans.NamedValue", (secret, kind))
                args = [prop("FilterName", filter_name), prop("Password", "secret")]
                if "2007" in filter_name:  # the OOXML filter takes the password this way
                    args = [prop("FilterName", filter_name), prop("EncryptionData", encryption)]
                uno.invoke(doc, "storeToURL", (uno.systemPathToFileUrl(os.path.abspath(target)), tuple(args)))
                doc.close(True)
            try:
                desktop.terminate()
            except Exception:
                pass
        finally:
            try:
                office.wait(timeout=30)
            except subprocess.TimeoutExpired:
                office.kill()


def zip_password(source, target):
    """The same workbook with its entries encrypted by the ZIP password."""
    with tempfile.TemporaryDirectory() as tmp:
        with zipfile.ZipFile(source) as z:
            z.extractall(tmp)
            names = z.namelist()
        if os.path.exists(target):
            os.remove(target)
        subprocess.run(["zip", "-q", "-P", "secret", os.path.abspath(target)] + names, cwd=tmp, check=True)


def main():
    os.chdir(HERE)
    answers_workbook("openpyxl.xlsx")
    answers_workbook("marker-lowercase.xlsx", marker="pallora")
    answers_workbook("wrong-sheet.xlsx", sheet="Sheet1", with_other_sheet=False)
    excel_style_workbook("excel-style.xlsx")
    items_workbook("items.xlsx")
    with tempfile.TemporaryDirectory() as tmp:
        soffice_convert("openpyxl.xlsx", "xlsx:Calc MS Excel 2007 XML", tmp)
        shutil.copy(os.path.join(tmp, "openpyxl.xlsx"), "libreoffice.xlsx")
        soffice_convert("openpyxl.xlsx", "xls:MS Excel 97", tmp)
        shutil.copy(os.path.join(tmp, "openpyxl.xls"), "libreoffice.xls")
    save_with_password([("openpyxl.xlsx", "encrypted.xlsx", "Calc MS Excel 2007 XML"),
                        ("openpyxl.xlsx", "encrypted.xls", "MS Excel 97")])
    zip_password("openpyxl.xlsx", "zip-password.xlsx")


if __name__ == "__main__":
    main()
