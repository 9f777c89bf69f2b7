/*
 * Reads a written workbook by extracting XML parts with the external unzip tool and scanning each
 * with QXmlStreamReader. The constructor reads in a fixed order: workbook.xml for the sheet names,
 * sharedStrings.xml into a local list, styles.xml into `styles`, then sheet1.xml, whose
 * shared-string cells index the list read before. Cells keep only a style index, which styleOf
 * resolves against `styles`. part records only the first failure in `error` and returns empty
 * data, so later parts are still read and the fields they fill keep their defaults.
 */
#include "tests/stock/views/xlsxcontent.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace {

// The built-in number formats a writer may use without declaring them.
QString builtinFormat(int id)
{
    // Only ids 0, 14 and 22 are named; any other undeclared id reads as "builtin <id>".
    switch (id) {
    case 0: return QStringLiteral("General");
    case 14: return QStringLiteral("mm-dd-yy");
    case 22: return QStringLiteral("m/d/yy h:mm");
    default: return QStringLiteral("builtin %1").arg(id);
    }
}

int intAttribute(const QXmlStreamReader& xml, const char* name, int fallback = 0)
{
    const auto value = xml.attributes().value(QLatin1String(name));
    // An absent or empty attribute gives `fallback`; a non-numeric value gives 0 from toInt.
    return value.isEmpty() ? fallback : value.toInt();
}

QString textAttribute(const QXmlStreamReader& xml, const char* name)
{
    return xml.attributes().value(QLatin1String(name)).toString();
}

bool isStart(const QXmlStreamReader& xml, const char* name)
{
    return xml.isStartElement() && xml.name() == QLatin1String(name);
}

bool isEnd(const QXmlStreamReader& xml, const char* name)
{
    return xml.isEndElement() && xml.name() == QLatin1String(name);
}

} // namespace

QByteArray XlsxContent::part(const QString& path, const QString& member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    // waitForFinished(-1) waits with no timeout; a process that fails to start, crashes or exits
    // non-zero counts as failure.
    if (!unzip.waitForFinished(-1) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0) {
        // Only the first failure is kept, so the message names the part that failed first.
        if (error.isEmpty())
            error = QStringLiteral("unzip -p %1 %2 failed: %3%4")
                        .arg(path, member, unzip.errorString(), QString::fromLocal8Bit(unzip.readAllStandardError()));
        return {};
    }
    return unzip.readAllStandardOutput();
}

QString XlsxContent::columnName(int column)
{
    QString letters;
    // Bijective base 26: for 28, (28-1)%26 gives 'B', then c becomes 1 and gives 'A', yielding
    // "AB".
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

int XlsxContent::rowOf(const QString& reference)
{
    qsizetype i = 0;
    // Leading letters are skipped and the rest read as a number: "B3" gives 3, a reference without
    // digits gives 0.
    while (i < reference.size() && reference[i].isLetter())
        ++i;
    return reference.mid(i).toInt();
}

int XlsxContent::columnOf(const QString& reference)
{
    int column = 0;
    // Each letter counts 1 to 26: "AB" gives 1*26+2 = 28.
    for (qsizetype i = 0; i < reference.size() && reference[i].isLetter(); ++i)
        column = column * 26 + (reference[i].unicode() - u'A' + 1);
    return column;
}

XlsxContent::XlsxContent(const QString& path)
{
    {
        QXmlStreamReader xml(part(path, QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (isStart(xml, "sheet"))
                sheetNames.append(textAttribute(xml, "name"));
        }
    }

    QStringList shared;
    {
        QXmlStreamReader xml(part(path, QStringLiteral("xl/sharedStrings.xml")));
        QString item;
        bool inItem = false;
        while (!xml.atEnd()) {
            xml.readNext();
            // The <t> runs of one item are joined, so a rich-text entry reads as its plain text;
            // the list index matches the item's position.
            if (isStart(xml, "si")) {
                inItem = true;
                item.clear();
            } else if (inItem && isStart(xml, "t")) {
                item += xml.readElementText();
            } else if (isEnd(xml, "si")) {
                shared.append(item);
                inItem = false;
            }
        }
    }

    {
        QXmlStreamReader xml(part(path, QStringLiteral("xl/styles.xml")));
        QMap<int, QString> formats;
        QList<Style> fonts;   // only bold and size are kept
        QList<Style> borders; // only the four edges are kept
        QString section;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const QString name = xml.name().toString();
                // The current section is tracked so that <xf> under cellStyleXfs is not added to
                // `styles` and <font> or <border> elements are counted only in their own lists.
                if (name == u"fonts" || name == u"borders" || name == u"cellXfs" || name == u"cellStyleXfs")
                    section = name;
                else if (name == u"numFmt")
                    formats.insert(intAttribute(xml, "numFmtId"), textAttribute(xml, "formatCode"));
                else if (section == u"fonts" && name == u"font")
                    fonts.append(Style{});
                else if (section == u"fonts" && name == u"b" && !fonts.isEmpty())
                    fonts.last().bold = textAttribute(xml, "val") != u"0";
                else if (section == u"fonts" && name == u"sz" && !fonts.isEmpty())
                    fonts.last().size = textAttribute(xml, "val").toDouble();
                else if (section == u"borders" && name == u"border")
                    borders.append(Style{});
                else if (section == u"borders" && !borders.isEmpty() &&
                         (name == u"left" || name == u"right" || name == u"top" || name == u"bottom")) {
                    Style& b = borders.last();
                    QString& edge = name == u"left"    ? b.left
                                    : name == u"right" ? b.right
                                    : name == u"top"   ? b.top
                                                       : b.bottom;
                    edge = textAttribute(xml, "style");
                } else if (section == u"cellXfs" && name == u"xf") {
                    const int format = intAttribute(xml, "numFmtId");
                    // Fonts and borders are looked up by position; an id past the list gives a
                    // default Style, which has no bold, size 0 and no edges.
                    Style style = borders.value(intAttribute(xml, "borderId"));
                    const Style font = fonts.value(intAttribute(xml, "fontId"));
                    style.bold = font.bold;
                    style.size = font.size;
                    // A format declared in numFmts, read earlier in the file, wins over the
                    // built-in name for the same id.
                    style.numberFormat = formats.value(format, builtinFormat(format));
                    styles.append(style);
                } else if (section == u"cellXfs" && name == u"alignment" && !styles.isEmpty()) {
                    // <alignment> sits inside its <xf>, so it belongs to the style just appended.
                    styles.last().horizontal = textAttribute(xml, "horizontal");
                }
            } else if (xml.isEndElement() && xml.name().toString() == section) {
                // Leaving the section element stops its children being matched until the next
                // section starts.
                section.clear();
            }
        }
    }

    {
        QXmlStreamReader xml(part(path, QStringLiteral("xl/worksheets/sheet1.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (isStart(xml, "sheetView")) {
                zoom = intAttribute(xml, "zoomScale", 100);
            } else if (isStart(xml, "col")) {
                // Every column from min to max gets the same width: min 2, max 4 sets columns 2, 3
                // and 4.
                for (int c = intAttribute(xml, "min"); c <= intAttribute(xml, "max"); ++c)
                    columnWidths.insert(c, textAttribute(xml, "width").toDouble());
            } else if (isStart(xml, "row")) {
                if (!textAttribute(xml, "ht").isEmpty())
                    rowHeights.insert(intAttribute(xml, "r"), textAttribute(xml, "ht").toDouble());
            } else if (isStart(xml, "mergeCell")) {
                merges.append(textAttribute(xml, "ref"));
            } else if (isStart(xml, "c")) {
                const QString reference = textAttribute(xml, "r");
                Cell cell;
                cell.exists = true;
                cell.style = intAttribute(xml, "s");
                const QString type = textAttribute(xml, "t");
                // The loop reads on to </c>, so <f> and other children are passed over; a cell
                // without <v> or <t> still exists, with an empty type.
                while (!(xml.atEnd() || isEnd(xml, "c"))) {
                    xml.readNext();
                    if (isStart(xml, "v") || isStart(xml, "t")) {
                        const QString value = xml.readElementText();
                        if (type == u"s") {
                            cell.type = QStringLiteral("s");
                            // An index outside the shared list gives an empty text.
                            cell.text = shared.value(value.toInt());
                        } else if (type == u"inlineStr" || type == u"str") {
                            cell.type = QStringLiteral("s");
                            cell.text = value;
                        } else if (type == u"b") {
                            cell.type = QStringLiteral("b");
                            cell.text = value;
                        } else {
                            cell.type = QStringLiteral("n");
                            cell.text = value;
                            cell.number = value.toDouble();
                        }
                    }
                }
                cells.insert(reference, cell);
            }
        }
        // Only sheet1.xml's parse errors are checked, and only if no earlier failure was recorded.
        if (xml.hasError() && error.isEmpty())
            error = QStringLiteral("sheet1.xml: %1").arg(xml.errorString());
    }
}
