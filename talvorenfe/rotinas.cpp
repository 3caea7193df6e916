#include "talvorenfe/rotinas.h"

namespace tv {

QString Apara(const QString& texto)
{
    qsizetype i = 0, j = texto.size();
    while (i < j && texto[i].unicode() <= 32)
        ++i;
    while (j > i && texto[j - 1].unicode() <= 32)
        --j;
    return texto.mid(i, j - i);
}

QString RetiraAcentos(const QString& texto)
{
    static const QString de = QStringLiteral(" àáâãäèéêëìíîïòóôõöùúûüçÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÇª°,<>'");
    static const QString para = QStringLiteral(" aaaaaeeeeiiiiooooouuuucAAAAAEEEEIIIIOOOOOUUUUCao    ");
    QString saida = texto;
    for (QChar& c : saida) {
        const qsizetype k = de.indexOf(c);
        if (k >= 0)
            c = para[k];
    }
    return Apara(saida);
}

QString RetiraCaracteres(const QString& texto)
{
    static const QString fora = QStringLiteral(".-/()*@#$&§~^´`");
    QString saida;
    saida.reserve(texto.size());
    for (QChar c : texto)
        if (!fora.contains(c))
            saida.append(c);
    return RetiraAcentos(saida);
}

QString ParteEsquerda(const QString& texto, int n)
{
    return texto.size() > n ? texto.left(n) : texto;
}

QString ParteDireita(const QString& texto, int n)
{
    return texto.size() > n ? texto.right(n) : texto;
}

int CodigoUF(const QString& uf)
{
    struct Par { const char* sigla; int codigo; };
    static const Par tabela[] = {
        {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17},
        {"MA", 21}, {"PI", 22}, {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27},
        {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32}, {"RJ", 33}, {"SP", 35}, {"PR", 41},
        {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53},
    };
    for (const Par& p : tabela)
        if (uf == QLatin1String(p.sigla))
            return p.codigo;
    return 0;
}

} // namespace tv

namespace tv {
QString NomeSeguro(const QString& texto)
{
    QString s;
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'-' || u == u'_')
            s.append(c);
    }
    return s;
}
} // namespace tv
