/*
 * Turns the bytes of an .xlsx file into a PlanilhaXlsx. Zip indexes the archive's directory when
 * it is built and unpacks a part when asked, checking its size and CRC; lerXml parses the part
 * into a libxml tree. LerPrimeiraPlanilha finds the first sheet through the workbook's
 * relationships, loads the shared texts that cells refer to by index, then collects the filled
 * cells and lays them out as a dense grid once the used range is known. Damage and exceeded limits
 * go through falhar, so no partly read sheet is returned.
 */
#include "notes_legacy/transparencia/leitor_xlsx.h"

#include "platform/text/texto.h"

#include <QFile>
#include <QHash>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <zlib.h>

#include <cmath>
#include <memory>

namespace {

// Excel's own sheet limits: the last cell is column XFD (16384), row 1048576.
constexpr int kMaxLinhas = 1048576;
constexpr int kMaxColunas = 16384;

// Marked noreturn, so functions with a result, such as caminhoPrimeiraPlanilha, may end on a call
// to it without a return.
[[noreturn]] void falhar(const QString& texto)
{
    throw ErroXlsx(QStringLiteral("Arquivo de planilha inválido: ") + texto);
}

// ---- zip ------------------------------------------------------------------------------------

struct EntradaZip {
    int metodo = 0;
    quint32 crc = 0;
    // Held in 64 bits although the directory stores 32, so sums of offsets and sizes cannot wrap.
    qint64 tamanhoCompactado = 0;
    qint64 tamanho = 0;
    qint64 cabecalhoLocal = 0;
};

// Keeps references to the bytes and the limits, so both must outlive it. No part is unpacked until
// ler is called.
class Zip {
public:
    Zip(const QByteArray& dados, const LimitesXlsx& limites) : d_(dados), lim_(limites) { lerDiretorio(); }

    bool contem(const QString& nome) const { return entradas_.contains(nome); }

    QByteArray ler(const QString& nome) const
    {
        const auto it = entradas_.find(nome);
        if (it == entradas_.end())
            falhar(QStringLiteral("a parte %1 não existe.").arg(nome));
        const EntradaZip& e = *it;
        if (u32(e.cabecalhoLocal, nome) != 0x04034b50u)
            falhar(QStringLiteral("cabeçalho local danificado na parte %1.").arg(nome));
        // The local header has 30 fixed bytes, then a name and an extra field whose lengths stand
        // at 26 and 28. They are read here because the extra field may differ in length from the
        // directory's. A header at 100 with a 19-byte name and no extra field gives 149.
        const qint64 inicio = e.cabecalhoLocal + 30 + u16(e.cabecalhoLocal + 26, nome) + u16(e.cabecalhoLocal + 28, nome);
        // inicio is tested first, so the subtraction cannot go negative.
        if (inicio > d_.size() || e.tamanhoCompactado > d_.size() - inicio)
            falhar(QStringLiteral("a parte %1 está truncada.").arg(nome));
        // The declared size is refused before unpacking; inflar limits the real output as well,
        // since the declaration may be false.
        if (e.tamanho > lim_.parte)
            falhar(QStringLiteral("a parte %1 é grande demais.").arg(nome));
        const char* p = d_.constData() + inicio;
        QByteArray saida;
        if (e.metodo == 0) {
            saida = QByteArray(p, qsizetype(e.tamanhoCompactado));
        } else if (e.metodo == 8) {
            saida = inflar(p, e.tamanhoCompactado, nome);
        } else {
            falhar(QStringLiteral("a parte %1 usa um método de compressão não suportado (%2).").arg(nome).arg(e.metodo));
        }
        const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(saida.constData()), uInt(saida.size())));
        if (saida.size() != e.tamanho || crc != e.crc)
            falhar(QStringLiteral("a parte %1 está danificada (tamanho ou CRC não confere).").arg(nome));
        return saida;
    }

private:
    // Assembles little-endian bytes one by one, so neither host byte order nor alignment matters:
    // 50 4B 03 04 gives 0x04034b50. onde only names the part in the message.
    quint32 u32(qint64 off, const QString& onde = QString()) const
    {
        if (off < 0 || off + 4 > d_.size())
            falhar(onde.isEmpty() ? QStringLiteral("o arquivo está truncado.")
                                  : QStringLiteral("a parte %1 está truncada.").arg(onde));
        const auto* b = reinterpret_cast<const uchar*>(d_.constData() + off);
        return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    }
    quint32 u16(qint64 off, const QString& onde = QString()) const
    {
        if (off < 0 || off + 2 > d_.size())
            falhar(onde.isEmpty() ? QStringLiteral("o arquivo está truncado.")
                                  : QStringLiteral("a parte %1 está truncada.").arg(onde));
        const auto* b = reinterpret_cast<const uchar*>(d_.constData() + off);
        return quint32(b[0]) | quint32(b[1]) << 8;
    }

    void lerDiretorio()
    {
        if (d_.size() > lim_.arquivo)
            falhar(QStringLiteral("o arquivo é grande demais."));
        // the end record sits in the last 22 bytes plus up to 64 KiB of comment
        qint64 fim = -1;
        // Searching from the end meets the last signature first. A file under 22 bytes starts with
        // a negative offset, skips the loop and is refused below.
        for (qint64 off = d_.size() - 22; off >= 0 && off >= d_.size() - 22 - 65535; --off) {
            if (u32(off) == 0x06054b50u) {
                fim = off;
                break;
            }
        }
        if (fim < 0)
            falhar(QStringLiteral("não é um arquivo .xlsx (zip) ou está truncado."));
        const quint32 total = u16(fim + 10);
        const quint32 tamanhoDir = u32(fim + 12);
        const quint32 inicioDir = u32(fim + 16);
        // All ones in these fields is how zip64 says that the true value is kept elsewhere.
        if (total == 0xFFFF || inicioDir == 0xFFFFFFFFu)
            falhar(QStringLiteral("arquivos zip64 não são suportados."));
        if (qint64(total) > lim_.entradas)
            falhar(QStringLiteral("o arquivo tem entradas demais."));
        // Added in 64 bits: two 32-bit values near the maximum would otherwise wrap and pass the
        // test.
        if (qint64(inicioDir) + qint64(tamanhoDir) > fim)
            falhar(QStringLiteral("o diretório do zip está fora do arquivo (truncado?)."));
        qint64 off = inicioDir;
        for (quint32 i = 0; i < total; ++i) {
            if (u32(off) != 0x02014b50u)
                falhar(QStringLiteral("o diretório do zip está danificado (entrada %1).").arg(i + 1));
            const quint32 flags = u16(off + 8);
            EntradaZip e;
            e.metodo = int(u16(off + 10));
            e.crc = u32(off + 16);
            e.tamanhoCompactado = u32(off + 20);
            e.tamanho = u32(off + 24);
            const quint32 n = u16(off + 28), x = u16(off + 30), c = u16(off + 32);
            e.cabecalhoLocal = u32(off + 42);
            // Tested before the name is read, which could otherwise run past the directory.
            if (off + 46 + n > fim)
                falhar(QStringLiteral("o diretório do zip está danificado (entrada %1).").arg(i + 1));
            const QString nome = QString::fromUtf8(d_.constData() + off + 46, qsizetype(n));
            // Bit 0 of the flags marks encryption; one such entry refuses the whole file, even if
            // the sheet does not need it.
            if (flags & 1u)
                falhar(QStringLiteral("a parte %1 está cifrada.").arg(nome));
            // On a repeated name the first entry wins.
            if (!entradas_.contains(nome))
                entradas_.insert(nome, e);
            // An entry is 46 fixed bytes plus name, extra field and comment: lengths 19, 0 and 0
            // move on by 65.
            off += 46 + n + x + c;
        }
    }

    QByteArray inflar(const char* p, qint64 n, const QString& nome) const
    {
        z_stream z{};
        // Negative window bits select raw deflate, as zip stores it, without a zlib header.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            falhar(QStringLiteral("falha ao iniciar a descompressão."));
        // Releases zlib's state on every way out, including the exceptions thrown by falhar.
        std::unique_ptr<z_stream, int (*)(z_stream*)> guarda(&z, inflateEnd);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p));
        z.avail_in = uInt(n);
        QByteArray saida;
        char bloco[65536];
        int r = Z_OK;
        while (r != Z_STREAM_END) {
            z.next_out = reinterpret_cast<Bytef*>(bloco);
            z.avail_out = sizeof bloco;
            r = inflate(&z, Z_NO_FLUSH);
            if (r != Z_OK && r != Z_STREAM_END) {
                if (r == Z_BUF_ERROR && z.avail_in == 0)
                    falhar(QStringLiteral("a parte %1 está truncada.").arg(nome));
                falhar(QStringLiteral("a parte %1 está danificada (dados comprimidos inválidos).").arg(nome));
            }
            const qsizetype obtidos = qsizetype(sizeof bloco - z.avail_out);
            // Tested before appending, so a small part that expands enormously stops at the limit.
            if (saida.size() + obtidos > lim_.parte)
                falhar(QStringLiteral("a parte %1 é grande demais.").arg(nome));
            saida.append(bloco, obtidos);
            // Input used up, nothing produced and no end marker: the stream stops short.
            if (r == Z_OK && obtidos == 0 && z.avail_in == 0)
                falhar(QStringLiteral("a parte %1 está truncada.").arg(nome));
        }
        return saida;
    }

    const QByteArray& d_;
    const LimitesXlsx& lim_;
    QHash<QString, EntradaZip> entradas_;
};

// ---- XML ------------------------------------------------------------------------------------

using Documento = std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)>;

Documento lerXml(const QByteArray& xml, const QString& parte)
{
    // the parts are UTF-8; a document type (and with it any entity declaration) is refused
    // before the parser sees it
    if (xml.startsWith("\xFE\xFF") || xml.startsWith("\xFF\xFE") || (xml.size() > 1 && xml.at(0) == '\0')
        || (xml.size() > 1 && xml.at(1) == '\0'))
        falhar(QStringLiteral("a parte %1 não está em UTF-8.").arg(parte));
    if (xml.contains("<!DOCTYPE"))
        falhar(QStringLiteral("a parte %1 declara um tipo de documento (não permitido).").arg(parte));
    // Clears the last error so that a message reported below belongs to this parse.
    xmlResetLastError();
    // Libxml's own printing is silenced; the error is fetched and put in the exception instead.
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        const xmlError* e = xmlGetLastError();
        falhar(QStringLiteral("XML inválido na parte %1, linha %2: %3")
                   .arg(parte)
                   .arg(e ? e->line : 0)
                   .arg(e && e->message ? QString::fromUtf8(e->message).trimmed() : QStringLiteral("?")));
    }
    // Owned from here on, so the refusals below free the tree.
    Documento d(doc, xmlFreeDoc);
    if (doc->intSubset || doc->extSubset)
        falhar(QStringLiteral("a parte %1 declara um tipo de documento (não permitido).").arg(parte));
    // Callers use the root's children without a null test and rely on this.
    if (!xmlDocGetRootElement(doc))
        falhar(QStringLiteral("a parte %1 está vazia.").arg(parte));
    return d;
}

// Compares the local name, so a prefixed x:row also counts as row; accepts null.
bool eh(const xmlNode* n, const char* nome)
{
    return n && n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST nome);
}

// Matches the local name, ignoring any prefix: "id" finds r:id. An absent attribute and an empty
// one both give empty text; temAtributo tells them apart.
QString atributo(const xmlNode* n, const char* nome)
{
    for (const xmlAttr* a = n->properties; a; a = a->next) {
        if (xmlStrEqual(a->name, BAD_CAST nome)) {
            xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
            const QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
            xmlFree(v);
            return s;
        }
    }
    return {};
}

bool temAtributo(const xmlNode* n, const char* nome)
{
    for (const xmlAttr* a = n->properties; a; a = a->next)
        if (xmlStrEqual(a->name, BAD_CAST nome))
            return true;
    return false;
}

QString textoDe(const xmlNode* n)
{
    xmlChar* v = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

// The text of a string item: its <t> and the <t> of its runs, without the phonetic hints.
void juntarTextos(const xmlNode* n, QString& saida)
{
    // Phonetic runs are neither t nor r and so drop out; runs "Ab" and "c" join to "Abc".
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (eh(c, "t"))
            saida += textoDe(c);
        else if (eh(c, "r"))
            juntarTextos(c, saida);
    }
}

// Accepts null and returns null, which lets lookups be nested without tests in between.
const xmlNode* filho(const xmlNode* n, const char* nome)
{
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (eh(c, nome))
            return c;
    return nullptr;
}

// ---- the workbook ---------------------------------------------------------------------------

QString caminhoPrimeiraPlanilha(const Zip& zip)
{
    const QString padrao = QStringLiteral("xl/worksheets/sheet1.xml");
    if (!zip.contem(QStringLiteral("xl/workbook.xml"))) {
        if (zip.contem(padrao))
            return padrao;
        falhar(QStringLiteral("não é uma pasta de trabalho do Excel (.xlsx)."));
    }
    const Documento wb = lerXml(zip.ler(QStringLiteral("xl/workbook.xml")), QStringLiteral("xl/workbook.xml"));
    // The first sheet in the workbook's own list, which need not be sheet1.xml.
    const xmlNode* folha = filho(filho(xmlDocGetRootElement(wb.get()), "sheets"), "sheet");
    if (!folha)
        falhar(QStringLiteral("a pasta de trabalho não tem planilhas."));
    const QString rid = atributo(folha, "id");
    const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (rid.isEmpty() || !zip.contem(rels)) {
        if (zip.contem(padrao))
            return padrao;
        falhar(QStringLiteral("a primeira planilha não foi encontrada."));
    }
    const Documento r = lerXml(zip.ler(rels), rels);
    for (const xmlNode* c = xmlDocGetRootElement(r.get())->children; c; c = c->next) {
        if (!eh(c, "Relationship") || atributo(c, "Id") != rid)
            continue;
        QString alvo = atributo(c, "Target");
        // A leading slash means a path from the package root; otherwise it is relative to xl/, so
        // worksheets/sheet2.xml becomes xl/worksheets/sheet2.xml.
        if (alvo.startsWith(QLatin1Char('/')))
            alvo = alvo.mid(1);
        else
            alvo = QStringLiteral("xl/") + alvo;
        alvo.replace(QStringLiteral("/./"), QStringLiteral("/"));
        if (!zip.contem(alvo))
            falhar(QStringLiteral("a parte %1 da primeira planilha não existe.").arg(alvo));
        return alvo;
    }
    falhar(QStringLiteral("a primeira planilha não foi encontrada."));
}

QVector<QString> lerTextosCompartilhados(const Zip& zip, const LimitesXlsx& lim)
{
    QVector<QString> textos;
    const QString parte = QStringLiteral("xl/sharedStrings.xml");
    if (!zip.contem(parte))
        return textos;
    const Documento d = lerXml(zip.ler(parte), parte);
    for (const xmlNode* si = xmlDocGetRootElement(d.get())->children; si; si = si->next) {
        if (!eh(si, "si"))
            continue;
        if (textos.size() >= lim.celulas)
            falhar(QStringLiteral("textos compartilhados demais."));
        QString s;
        juntarTextos(si, s);
        // Blank items are kept too: cells refer to texts by position, and a skipped one would
        // shift those that follow.
        textos.append(s);
    }
    return textos;
}

// "B12" as column 2, row 12; false when it is no cell reference of a sheet.
bool lerReferencia(const QString& ref, int& linha, int& coluna)
{
    int i = 0;
    qint64 c = 0, l = 0;
    for (; i < ref.size() && ref.at(i).isUpper() && ref.at(i).unicode() < 128; ++i) {
        // Letters count in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28. The limit test inside the
        // loop keeps long input from overflowing.
        c = c * 26 + (ref.at(i).unicode() - 'A' + 1);
        if (c > kMaxColunas)
            return false;
    }
    const int letras = i;
    for (; i < ref.size() && zel::texto::EhDigito(ref.at(i)); ++i) {
        l = l * 10 + (ref.at(i).unicode() - '0');
        if (l > kMaxLinhas)
            return false;
    }
    // Refuses "B", "12", "B0" and "B12x"; linha and coluna are written only on success.
    if (letras == 0 || i == letras || i != ref.size() || l == 0)
        return false;
    linha = int(l);
    coluna = int(c);
    return true;
}

QString numeroBr(double v)
{
    // Whole numbers print as bare digits, and the 1e15 bound keeps the cast in range. Others keep
    // 15 digits, which hides binary residue: 0.30000000000000004 becomes "0,3".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// A filled cell at its 1-based position, kept until the grid's size is known.
struct Celula {
    int linha, coluna;
    QString texto;
};

} // namespace

PlanilhaXlsx LerPrimeiraPlanilha(const QByteArray& arquivo, const LimitesXlsx& limites)
{
    const Zip zip(arquivo, limites);
    const QString parte = caminhoPrimeiraPlanilha(zip);
    const QVector<QString> compartilhados = lerTextosCompartilhados(zip, limites);
    const Documento d = lerXml(zip.ler(parte), parte);
    const xmlNode* dados = filho(xmlDocGetRootElement(d.get()), "sheetData");

    std::vector<Celula> celulas;
    PlanilhaXlsx p;
    int linhaAnterior = 0;
    for (const xmlNode* row = dados ? dados->children : nullptr; row; row = row->next) {
        if (!eh(row, "row"))
            continue;
        // A row without a number follows the one before; cells do the same with columns below.
        int linha = linhaAnterior + 1;
        if (temAtributo(row, "r")) {
            bool ok = false;
            linha = atributo(row, "r").toInt(&ok);
            if (!ok || linha < 1 || linha > kMaxLinhas)
                falhar(QStringLiteral("número de linha inválido após a linha %1: \"%2\".").arg(linhaAnterior).arg(atributo(row, "r")));
        }
        if (linha > kMaxLinhas)
            falhar(QStringLiteral("linhas demais na planilha (linha %1).").arg(linha));
        linhaAnterior = linha;
        int colunaAnterior = 0;
        for (const xmlNode* c = row->children; c; c = c->next) {
            if (!eh(c, "c"))
                continue;
            int l = linha, col = colunaAnterior + 1;
            if (temAtributo(c, "r")) {
                const QString ref = atributo(c, "r");
                // A cell must lie in the row that holds it: "B7" inside row 6 is refused.
                if (!lerReferencia(ref, l, col) || l != linha)
                    falhar(QStringLiteral("referência de célula inválida na linha %1: \"%2\".").arg(linha).arg(ref));
            }
            if (col > kMaxColunas)
                falhar(QStringLiteral("colunas demais na linha %1.").arg(linha));
            colunaAnterior = col;
            const QString tipo = atributo(c, "t");
            const xmlNode* v = filho(c, "v");
            QString texto;
            if (tipo == QLatin1String("inlineStr")) {
                if (const xmlNode* is = filho(c, "is"))
                    juntarTextos(is, texto);
            } else if (v) {
                const QString bruto = textoDe(v);
                if (tipo == QLatin1String("s")) {
                    bool ok = false;
                    const int i = bruto.trimmed().toInt(&ok);
                    // Also catches a sheet that uses shared texts when the archive has none.
                    if (!ok || i < 0 || i >= compartilhados.size())
                        falhar(QStringLiteral("texto compartilhado inexistente na linha %1 (índice \"%2\").").arg(linha).arg(bruto));
                    texto = compartilhados.at(i);
                } else if (tipo == QLatin1String("b")) {
                    texto = bruto.trimmed() == QLatin1String("1") ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
                } else if (tipo.isEmpty() || tipo == QLatin1String("n")) {
                    if (!bruto.trimmed().isEmpty()) {
                        // The file writes numbers with a decimal point whatever the user's locale;
                        // numeroBr then switches to the comma.
                        const auto n = zel::texto::LerDouble(bruto, zel::texto::FormatoNumero::C());
                        if (!n)
                            falhar(QStringLiteral("número inválido na linha %1: \"%2\".").arg(linha).arg(bruto));
                        texto = numeroBr(*n);
                    }
                } else {
                    texto = bruto;  // formula text, error value, ISO date
                }
            }
            // Blank cells do not widen the used range, but colunaAnterior has already advanced, so
            // the next cell without a reference still lands in its column.
            if (texto.isEmpty())
                continue;
            p.linhas = std::max(p.linhas, l);
            p.colunas = std::max(p.colunas, col);
            // Tested before any grid is allocated: a lone cell in XFD1048576 would ask for over 17
            // billion cells.
            if (qint64(p.linhas) * p.colunas > limites.celulas)
                falhar(QStringLiteral("a planilha é grande demais (linha %1).").arg(linha));
            celulas.push_back({l, col, texto});
        }
    }
    p.celulas = QVector<QVector<QString>>(p.linhas, QVector<QString>(p.colunas));
    // Positions turn 0-based here; if a cell occurs twice, the later one wins.
    for (const Celula& c : celulas)
        p.celulas[c.linha - 1][c.coluna - 1] = c.texto;
    return p;
}

PlanilhaXlsx LerPrimeiraPlanilhaArquivo(const QString& caminho, const LimitesXlsx& limites)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroXlsx(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, f.errorString()));
    // Refused before readAll, so an oversized file is not loaded; Zip repeats the test for callers
    // that pass bytes.
    if (f.size() > limites.arquivo)
        falhar(QStringLiteral("o arquivo é grande demais."));
    return LerPrimeiraPlanilha(f.readAll(), limites);
}
