#include "ical/CICalStream.h"

#include "ical/ICalQuickParse.h"
#include "ical/ICalTimes.h"

#include <QBuffer>
#include <QIODevice>
#include <QVector>
#include <algorithm>
#include <iterator>
#include <cctype>
#include <cstring>

namespace {

constexpr qint64 kPieceBytes = 1 << 20;
// Components inside one another, at most: the calendar, an item, an alarm and a little
// room. libical frees components recursively, so a deeper file could exhaust the stack.
constexpr qsizetype kMaxNesting = 16;
const char kBom[] = "\xEF\xBB\xBF";

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool SameLetters(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

// A content line's name is the part before ':' or ';'; BEGIN and END lines are never folded.
// *pValue keeps its room from line to line.
bool LineIs(QByteArrayView line, QByteArrayView key, QByteArray* pValue)
{
    if (line.size() < key.size() || AsciiUpper(line.front()) != key.front() || !SameLetters(line.first(key.size()), key))
        return false;
    const QByteArrayView value = line.sliced(key.size()).trimmed();
    pValue->resize(value.size());
    std::transform(value.begin(), value.end(), pValue->begin(), AsciiUpper);
    return true;
}

// A line named BEGIN or END (before ':' or ';') that is not BEGIN:NAME or END:NAME with a
// name of letters, digits and '-'. libical mishandles such lines (it frees part of a
// component twice), so they never reach it.
bool IsMalformedComponentLine(QByteArrayView line)
{
    // Most lines are told apart by their first letter after any white space.
    const QByteArrayView text = line.trimmed();
    if (text.isEmpty() || (AsciiUpper(text.front()) != 'B' && AsciiUpper(text.front()) != 'E'))
        return false;
    // The name ends at ':' or ';' (or a NUL byte, as a C string would).
    const qsizetype nEnd = std::find_if(line.begin(), line.end(), [](char c) { return c == ':' || c == ';' || c == 0; })
                         - line.begin();
    const QByteArrayView written = line.first(nEnd);
    const QByteArrayView name = written.trimmed();
    if (!SameLetters(name, "BEGIN") && !SameLetters(name, "END"))
        return false;
    if (nEnd >= line.size() || line[nEnd] != ':' || written.size() != name.size())
        return true;
    const QByteArrayView value = line.sliced(nEnd + 1).trimmed();
    return value.isEmpty() || std::any_of(value.begin(), value.end(), [](char c) {
               return !(std::isalnum(static_cast<unsigned char>(c)) || c == '-');
           });
}

// A property line "NAME:value" or "NAME;params:value"; the value after the first ':'
// outside quotes.
bool PropertyLine(const QByteArray& line, const char* pszName, QByteArray* pValue)
{
    const qsizetype k = qsizetype(std::strlen(pszName));
    if (line.size() <= k || AsciiUpper(line[0]) != pszName[0] || qstrnicmp(line.constData(), pszName, k) != 0
        || (line[k] != ':' && line[k] != ';'))
        return false;
    bool bQuoted = false;
    for (qsizetype i = k; i < line.size(); ++i) {
        if (line[i] == '"')
            bQuoted = !bQuoted;
        else if (line[i] == ':' && !bQuoted)
            return *pValue = line.mid(i + 1), true;
    }
    return false;
}

// Properties whose numbers libical reads into an int without a check: a number of more
// than kMaxIcalDigits digits comes back as another number.
constexpr QByteArrayView kNumericProperties[] = {"DURATION", "TRIGGER", "RRULE", "EXRULE", "RDATE", "SEQUENCE",
                                                 "PRIORITY", "PERCENT-COMPLETE", "REPEAT", "REFRESH-INTERVAL"};

// The name of a numeric property whose value (after the first ':' outside quotes) holds a
// longer run of digits than libical reads; empty when there is none.
QByteArray NumberTooLong(const QByteArray& line)
{
    const QByteArrayView name = QByteArrayView(line.constData(), std::strcspn(line.constData(), ":;")).trimmed();
    const auto it = std::find_if(std::begin(kNumericProperties), std::end(kNumericProperties), [&](QByteArrayView known) {
        return name.size() == known.size() && qstrnicmp(name.data(), known.data(), name.size()) == 0;
    });
    QByteArray value;
    if (it == std::end(kNumericProperties) || !PropertyLine(line, it->data(), &value) || !HasLongNumber(value))
        return {};
    return it->toByteArray();
}

}  // namespace

bool CICalStream::Fill()
{
    if (m_bEnd)
        return false;
    // Drop what was read; the unread rest (a line not yet ended) stays, and so do the bytes
    // of the component at hand.
    const qsizetype nDrop = m_nKeepFrom >= m_nBufferStart
                              ? std::min<qsizetype>(m_nBufferPos, qsizetype(m_nKeepFrom - m_nBufferStart))
                              : m_nBufferPos;
    if (nDrop > 0) {
        m_buffer.remove(0, nDrop);
        m_nBufferStart += nDrop;
        m_nBufferPos -= nDrop;
    }
    if (!m_pDevice->seek(m_nReadPos)) {
        m_bReadError = m_bEnd = true;
        return false;
    }
    const QByteArray piece = m_pDevice->read(kPieceBytes);
    if (piece.isEmpty()) {
        m_bReadError = m_nReadPos < m_pDevice->size();
        m_bEnd = true;
        return false;
    }
    m_nReadPos += piece.size();
    m_buffer += piece;
    return true;
}

bool CICalStream::NextLine(QByteArray* pLine, qint64* pnBegin, qint64* pnEnd)
{
    // Only bytes not searched before are searched, so a long line costs its length once.
    // Of a line longer than any component may be only the start is kept (the component
    // is skipped whole), so memory stays bounded whatever the file holds.
    qsizetype nFrom = m_nBufferPos;
    qsizetype nEol = -1;
    QByteArray head;
    qint64 nHeadBegin = -1;
    while ((nEol = m_buffer.indexOf('\n', nFrom)) < 0) {
        if (m_buffer.size() - m_nBufferPos > kMaxComponentBytes) {
            if (nHeadBegin < 0) {
                nHeadBegin = m_nBufferStart + m_nBufferPos;
                head = m_buffer.mid(m_nBufferPos, kMaxComponentBytes);
            }
            m_nBufferStart += m_buffer.size();
            m_buffer.clear();
            m_nBufferPos = 0;
        }
        const qsizetype nSearched = m_buffer.size() - m_nBufferPos;
        if (!Fill())
            break;
        nFrom = m_nBufferPos + nSearched;
    }
    if (nEol < 0 && m_nBufferPos >= m_buffer.size() && nHeadBegin < 0)
        return false;
    const qsizetype nStart = m_nBufferPos;
    const qsizetype nStop = nEol >= 0 ? nEol : m_buffer.size();
    qsizetype n = nStop - nStart;
    if (n > 0 && m_buffer[nStart + n - 1] == '\r')
        --n;
    if (nHeadBegin >= 0) {
        *pLine = head;
    } else {  // into the caller's line, whose room is kept from line to line
        pLine->resize(n);
        std::memcpy(pLine->data(), m_buffer.constData() + nStart, n);
    }
    *pnBegin = nHeadBegin >= 0 ? nHeadBegin : m_nBufferStart + nStart;
    m_nBufferPos = nEol >= 0 ? nEol + 1 : m_buffer.size();
    *pnEnd = m_nBufferStart + m_nBufferPos;
    return true;
}

bool CICalStream::Scan(const std::function<bool(const ICalBlock&, const QByteArray&)>& fnBlock, QString* pstrError,
                       const QByteArray& bytesOf)
{
    m_buffer.clear();
    m_nBufferPos = 0;
    m_nBufferStart = 0;
    m_nReadPos = 0;
    m_bEnd = m_bReadError = false;
    m_nKeepFrom = -1;
    QVector<QByteArray> stack;
    int nCalendars = 0;
    ICalBlock block;
    QByteArray uid;
    bool bInUid = false;
    QByteArray line, value;
    qint64 nBegin = 0, nEnd = 0;
    for (qint64 nLine = 1; NextLine(&line, &nBegin, &nEnd); ++nLine) {
        if (nLine == 1 && line.startsWith(kBom))
            line.remove(0, 3);
        if (stack.size() >= 2 && nEnd - block.nBegin > kMaxComponentBytes && !block.bTooLarge) {
            block.bTooLarge = true;
            m_nKeepFrom = -1;
        }
        if (bInUid && !line.isEmpty() && (line[0] == ' ' || line[0] == '\t')) {
            uid.append(line.constData() + 1, line.size() - 1);
            continue;
        }
        bInUid = false;
        if (IsMalformedComponentLine(line))
            return *pstrError = QStringLiteral("line %1: a BEGIN or END line that is not of the form BEGIN:NAME")
                                    .arg(nLine),
                   false;
        if (LineIs(line, "BEGIN:", &value)) {
            if (stack.size() >= kMaxNesting)
                return *pstrError = QStringLiteral("line %1: components nested more than %2 deep")
                                        .arg(nLine)
                                        .arg(kMaxNesting),
                       false;
            if (stack.isEmpty() && value != "VCALENDAR")
                return *pstrError = QStringLiteral("line %1: not inside a VCALENDAR").arg(nLine), false;
            if (stack.size() == 1) {
                block = ICalBlock();
                block.nBegin = nBegin;
                uid.clear();
                m_nKeepFrom = bytesOf.isEmpty() || value == bytesOf ? nBegin : -1;
            }
            nCalendars += stack.isEmpty();
            stack.push_back(QByteArray(value.constData(), value.size()));  // value keeps its own room
        } else if (LineIs(line, "END:", &value)) {
            if (stack.isEmpty() || stack.back() != value)
                return *pstrError = QStringLiteral("line %1: END:%2 does not close a component")
                                        .arg(nLine)
                                        .arg(QString::fromLatin1(value)),
                       false;
            stack.pop_back();
            if (stack.size() == 1) {
                block.name = value;
                block.nEnd = nEnd;
                block.strUid = QString::fromUtf8(uid);
                const QByteArray bytes = m_nKeepFrom >= m_nBufferStart
                                           ? m_buffer.mid(m_nKeepFrom - m_nBufferStart, nEnd - m_nKeepFrom)
                                           : QByteArray();
                m_nKeepFrom = -1;
                if (!fnBlock(block, bytes))
                    return true;
            }
        } else if (stack.size() == 2) {
            if (PropertyLine(line, "UID", &value)) {
                uid = value;
                bInUid = true;
            }
            block.bOverride = block.bOverride || PropertyLine(line, "RECURRENCE-ID", &value);
        } else if (stack.isEmpty() && !line.trimmed().isEmpty()) {
            return *pstrError = QStringLiteral("line %1: text outside a VCALENDAR").arg(nLine), false;
        }
    }
    if (m_bReadError)
        return *pstrError = QStringLiteral("the file could not be read to its end"), false;
    if (!stack.isEmpty())
        return *pstrError = QStringLiteral("BEGIN:%1 is never closed").arg(QString::fromLatin1(stack.back())), false;
    if (nCalendars == 0)
        return *pstrError = QStringLiteral("no VCALENDAR found: not an iCalendar file"), false;
    return true;
}

QByteArray CICalStream::Read(const ICalBlock& block)
{
    if (!m_pDevice->seek(block.nBegin))
        return QByteArray();
    return m_pDevice->read(block.nEnd - block.nBegin);
}

icalcomponent* CICalStream::Parse(const QByteArray& bytes, QString* pstrWhy)
{
    if (icalcomponent* pQuick = ICalQuickParse(bytes))
        return pQuick;
    icalparser* pParser = icalparser_new();
    icalcomponent* pRoot = nullptr;
    QByteArray logical;
    QByteArray misread;  // a property libical would read as another number
    const auto flush = [&]() {
        if (misread.isEmpty())
            misread = NumberTooLong(logical);
        if (!logical.isEmpty() && misread.isEmpty()) {
            if (icalcomponent* p = icalparser_add_line(pParser, logical.data()))
                pRoot = pRoot ? (icalcomponent_free(p), pRoot) : p;
        }
        logical.resize(0);  // keeps its room for the next line
    };
    for (qsizetype nPos = 0; nPos < bytes.size();) {
        qsizetype nEol = bytes.indexOf('\n', nPos);
        if (nEol < 0)
            nEol = bytes.size();
        qsizetype n = nEol - nPos;
        if (n > 0 && bytes[nPos + n - 1] == '\r')
            --n;
        const char* p = bytes.constData() + nPos;
        nPos = nEol + 1;
        if (n > 0 && (p[0] == ' ' || p[0] == '\t') && !logical.isEmpty()) {
            logical.append(p + 1, n - 1);
            continue;
        }
        flush();
        logical.append(p, n);
    }
    flush();
    if (pRoot == nullptr && misread.isEmpty())
        pRoot = icalparser_clean(pParser);
    icalparser_free(pParser);
    if (misread.isEmpty())
        return pRoot;
    if (pRoot != nullptr)
        icalcomponent_free(pRoot);
    if (pstrWhy != nullptr)
        *pstrWhy = QStringLiteral("%1 holds a number of more than %2 digits").arg(QString::fromLatin1(misread)).arg(kMaxIcalDigits);
    return nullptr;
}

icalcomponent* CICalStream::ParseCalendar(const QByteArray& text, QString* pstrWhy)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    QString strWhy;
    if (!CICalStream(&buffer).Scan([](const ICalBlock&, const QByteArray&) { return true; }, &strWhy, "-"))
        return pstrWhy ? (*pstrWhy = strWhy, nullptr) : nullptr;
    return Parse(text, pstrWhy);
}
