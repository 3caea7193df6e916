#pragma once
// Structural self-check of a written EFD file, for the tests of every block: the bytes are
// Windows-1252 lines ended by CR LF without a byte-order mark, each line is |REG|...|, the blocks
// come in the order 0, C, D, E, G, H, K, 1, 9, each opens with x001 (block 0 with 0000 first) and
// closes with x990 carrying its own number of lines, each 9900 carries the number of lines of its
// record type and every type has exactly one, and 9999 carries the file's number of lines.
// Returns the problems found, empty when the file is sound.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

namespace efd_teste {

// The file of that name; while a generation writes it, the lines written so far, which go to the
// generation's own new file beside it (".<name>.<random>.tmp") until the file is whole.
inline QByteArray ArquivoOuEmGeracao(const QString& caminho)
{
    const QFileInfo info(caminho);
    QString lido = caminho;
    if (!info.exists()) {
        const QStringList novos = info.dir().entryList({QLatin1Char('.') + info.fileName() + QStringLiteral(".*.tmp")},
                                                       QDir::Files | QDir::Hidden);
        if (novos.size() == 1)
            lido = info.dir().filePath(novos[0]);
    }
    QFile f(lido);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of the file as text (Windows-1252 is Latin-1 outside 0x80-0x9F, enough for the checks).
inline QStringList LinhasEFD(const QByteArray& arquivo)
{
    QString texto = QString::fromLatin1(arquivo);
    QStringList linhas = texto.split(QStringLiteral("\r\n"));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

// The fields of a line: |A|B| gives A, B.
inline QStringList CamposEFD(const QString& linha)
{
    QStringList c = linha.split(u'|');
    if (c.size() >= 2) {
        c.removeFirst();
        c.removeLast();
    }
    return c;
}

inline QStringList VerificaEstruturaEFD(const QByteArray& arquivo)
{
    QStringList problemas;
    if (arquivo.startsWith("\xEF\xBB\xBF"))
        problemas << QStringLiteral("o arquivo começa com uma marca de ordem de bytes");
    if (!arquivo.isEmpty() && !arquivo.endsWith("\r\n"))
        problemas << QStringLiteral("a última linha não termina com CR LF");
    const QStringList linhas = LinhasEFD(arquivo);
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].contains(u'\r') || linhas[i].contains(u'\n'))
            problemas << QStringLiteral("linha %1 com quebra que não é CR LF").arg(i + 1);

    const QString ordem = QStringLiteral("0CDEGHK19");
    QMap<QString, int> porRegistro;
    QMap<QChar, int> porBloco;
    QMap<QString, int> registros9900;
    QMap<QChar, int> contagem990;
    int contagem9999 = -1;
    int ultimaPosicao = -1;
    QChar blocoAtual;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        if (!l.startsWith(u'|') || !l.endsWith(u'|') || l.size() < 6) {
            problemas << QStringLiteral("linha %1 fora do formato |REG|...|: %2").arg(i + 1).arg(l);
            continue;
        }
        const QStringList c = CamposEFD(l);
        const QString reg = c.value(0);
        const QChar bloco = reg.isEmpty() ? QChar() : reg[0];
        const int posicao = int(ordem.indexOf(bloco));
        if (posicao < 0) {
            problemas << QStringLiteral("linha %1: registro %2 de bloco desconhecido").arg(i + 1).arg(reg);
            continue;
        }
        if (posicao < ultimaPosicao)
            problemas << QStringLiteral("linha %1: bloco %2 fora de ordem").arg(i + 1).arg(bloco);
        if (bloco != blocoAtual) {
            const QString abertura = bloco == u'0' ? QStringLiteral("0000") : QString(bloco) + QStringLiteral("001");
            if (reg != abertura)
                problemas << QStringLiteral("linha %1: o bloco %2 começa com %3").arg(i + 1).arg(bloco).arg(reg);
            if (!blocoAtual.isNull() && !linhas[i - 1].startsWith(u'|' + QString(blocoAtual) + QStringLiteral("990|"))
                && blocoAtual != u'9')
                problemas << QStringLiteral("linha %1: o bloco %2 não termina com %2990").arg(i).arg(blocoAtual);
            blocoAtual = bloco;
        }
        ultimaPosicao = posicao;
        porRegistro[reg] += 1;
        porBloco[bloco] += 1;
        if (reg == QLatin1String("9900")) {
            if (registros9900.contains(c.value(1)))
                problemas << QStringLiteral("9900 repetido para %1").arg(c.value(1));
            registros9900[c.value(1)] = c.value(2).toInt();
        } else if (reg.endsWith(QLatin1String("990")) && reg.size() == 4) {
            contagem990[bloco] = c.value(1).toInt();
        } else if (reg == QLatin1String("9999")) {
            contagem9999 = c.value(1).toInt();
            if (i != linhas.size() - 1)
                problemas << QStringLiteral("9999 não é a última linha");
        }
    }
    if (contagem9999 != linhas.size())
        problemas << QStringLiteral("9999 informa %1 linhas e o arquivo tem %2").arg(contagem9999).arg(linhas.size());
    for (auto it = porBloco.cbegin(); it != porBloco.cend(); ++it) {
        if (!contagem990.contains(it.key()))
            problemas << QStringLiteral("bloco %1 sem %1990").arg(it.key());
        else if (contagem990[it.key()] != it.value())
            problemas << QStringLiteral("%1990 informa %2 linhas e o bloco tem %3")
                             .arg(it.key())
                             .arg(contagem990[it.key()])
                             .arg(it.value());
    }
    for (auto it = porRegistro.cbegin(); it != porRegistro.cend(); ++it) {
        if (!registros9900.contains(it.key()))
            problemas << QStringLiteral("registro %1 sem 9900").arg(it.key());
        else if (registros9900[it.key()] != it.value())
            problemas << QStringLiteral("9900 de %1 informa %2 e o arquivo tem %3")
                             .arg(it.key())
                             .arg(registros9900[it.key()])
                             .arg(it.value());
    }
    for (auto it = registros9900.cbegin(); it != registros9900.cend(); ++it)
        if (!porRegistro.contains(it.key()))
            problemas << QStringLiteral("9900 de %1, que não está no arquivo").arg(it.key());
    return problemas;
}

} // namespace efd_teste
