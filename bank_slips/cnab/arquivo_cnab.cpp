#include "bank_slips/cnab/arquivo_cnab.h"

#include <algorithm>

#include <QDir>

#include "bank_slips/cnab/registro_cnab.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "platform/sys/arquivo_em_gravacao.h"
#include "platform/sys/system.h"

namespace zel::cnab {

namespace {

bool indefinidoEm1252(uchar b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

int linhaDoByte(const QByteArray& dados, qsizetype pos)
{
    int linha = 1;
    for (qsizetype i = 0; i < pos; ++i) {
        if (dados[i] == '\n')
            ++linha;
        else if (dados[i] == '\r' && (i + 1 >= dados.size() || dados[i + 1] != '\n'))
            ++linha;
    }
    return linha;
}

QString decodificar(const QByteArray& dados)
{
    bool soAscii = true;
    for (char c : dados)
        if (uchar(c) >= 0x80) {
            soAscii = false;
            break;
        }
    if (soAscii)
        return QString::fromLatin1(dados);
    const QString utf8 = QString::fromUtf8(dados);
    // A valid UTF-8 file converts back to the same bytes; Windows-1252 text with accents does not.
    if (!utf8.contains(QChar::ReplacementCharacter) && utf8.toUtf8() == dados)
        return utf8;
    for (qsizetype i = 0; i < dados.size(); ++i)
        if (indefinidoEm1252(uchar(dados[i])))
            throw ErroCnab(QStringLiteral("Arquivo de retorno com caractere inválido na linha %1.")
                               .arg(linhaDoByte(dados, i)));
    return VorqUtil::AnsiParaTexto(dados);
}

} // namespace

QByteArray CodificarRemessa(const QStringList& itens, int tamanhoLinha, int tamanhoPrimeiraLinha)
{
    QByteArray saida;
    saida.reserve(qsizetype(itens.size()) * (tamanhoLinha + 2));
    int numero = 0;
    for (const QString& item : itens) {
        // An item may carry several records joined by line breaks.
        qsizetype inicio = 0;
        while (inicio <= item.size()) {
            qsizetype fim = inicio;
            while (fim < item.size() && item[fim] != QLatin1Char('\r') && item[fim] != QLatin1Char('\n'))
                ++fim;
            const QStringView linha = QStringView(item).mid(inicio, fim - inicio);
            ++numero;
            const int esperado = numero == 1 && tamanhoPrimeiraLinha > 0 ? tamanhoPrimeiraLinha : tamanhoLinha;
            if (linha.size() != esperado)
                throw ErroCnab(QStringLiteral("Linha %1 do arquivo de remessa com %2 posições; o layout pede %3.")
                                   .arg(numero)
                                   .arg(linha.size())
                                   .arg(esperado));
            // One byte per position, written in place: a character outside Windows-1252 (an
            // emoji's two halves included) becomes "?" each, so the line keeps its width.
            const qsizetype inicioLinha = saida.size();
            saida.resize(inicioLinha + linha.size() + 2);
            char* p = saida.data() + inicioLinha;
            for (QChar c : linha) {
                const char16_t u = c.unicode();
                if (u < 0x80) {
                    *p++ = char(u);
                } else {
                    const QByteArray b = c.isSurrogate() ? QByteArray("?") : VorqUtil::TextoParaAnsi(QString(c));
                    *p++ = b.isEmpty() ? '?' : b[0];
                }
            }
            *p++ = '\r';
            *p = '\n';
            if (fim >= item.size())
                break;
            inicio = fim + ((item[fim] == QLatin1Char('\r') && fim + 1 < item.size() && item[fim + 1] == QLatin1Char('\n')) ? 2 : 1);
        }
    }
    return saida;
}

QStringList LinhasRetorno(const QByteArray& bruto)
{
    if (bruto.size() > TamanhoMaximoRetorno)
        throw ErroCnab(QStringLiteral("Arquivo de retorno grande demais (%1 bytes; o limite é %2).")
                           .arg(bruto.size())
                           .arg(TamanhoMaximoRetorno));
    QByteArray dados = bruto;
    while (dados.endsWith('\x1A'))
        dados.chop(1);
    QStringList linhas;
    // A plain ASCII file (the usual one) is cut into lines from its bytes, each line converted on
    // its own: the whole file is never held a second time as text beside its lines.
    if (std::all_of(dados.cbegin(), dados.cend(), [](char c) { return uchar(c) < 0x80; })) {
        linhas.reserve(dados.count('\n') + 1);
        CortarLinhasAscii(dados, true, linhas);
        return linhas;
    }
    const QString texto = decodificar(dados);
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        linhas.append(texto.mid(inicio, i - inicio));
        if (c == QLatin1Char('\r') && i + 1 < n && texto[i + 1] == QLatin1Char('\n'))
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        linhas.append(texto.mid(inicio));
    return linhas;
}

qsizetype CortarLinhasAscii(QByteArrayView pedaco, bool fim, QStringList& linhas)
{
    const char* p = pedaco.data();
    qsizetype n = pedaco.size();
    if (fim)
        while (n > 0 && p[n - 1] == '\x1A')
            --n;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c != '\r' && c != '\n')
            continue;
        if (c == '\r' && i + 1 == n && !fim)
            break;
        linhas.append(QString::fromLatin1(p + inicio, i - inicio));
        if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    if (fim && inicio < n) {
        linhas.append(QString::fromLatin1(p + inicio, n - inicio));
        inicio = n;
    }
    return fim ? pedaco.size() : inicio;
}

QString NomeArquivoSeguro(const QString& nome)
{
    // Only the last component of whatever path was given.
    QString base = nome.trimmed();
    const qsizetype barra = std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (barra >= 0)
        base = base.mid(barra + 1);
    QString r;
    for (QChar c : base) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                        u == u'.' || u == u'-' || u == u'_';
        r += ok ? c : QLatin1Char('_');
    }
    while (r.startsWith(QLatin1Char('.')))
        r.remove(0, 1);
    return r;
}

bool NomeOcupado(const QString& caminho) { return zel::sys::nameTaken(caminho); }

QString NomeRemessaPadrao(const QString& pasta, const QDate& dia)
{
    const QDir d(pasta);
    const QString prefixo = QStringLiteral("cb") + dia.toString(QStringLiteral("ddMM"));
    for (int i = 1; i <= 99; ++i) {
        const QString nome = prefixo + QStringLiteral("%1.rem").arg(i, 2, 10, QLatin1Char('0'));
        if (!zel::sys::nameTaken(d.filePath(nome)))
            return d.filePath(nome);
    }
    throw ErroCnab(QStringLiteral("Já existem 99 arquivos de remessa de hoje em %1. Informe o nome do arquivo.")
                       .arg(QDir::toNativeSeparators(pasta)));
}

// Always a new file, the user's alone, published only whole (zel::sys::gravarArquivo).
void GravarArquivoNovo(const QString& caminho, const QByteArray& dados)
{
    try {
        zel::sys::gravarArquivo(caminho, dados, zel::sys::Publicacao::SomenteNovo);
    } catch (const zel::sys::ErroGravacao& e) {
        throw ErroCnab(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(caminho), e.motivo()));
    }
}

} // namespace zel::cnab
