#include "fiscal_toolkit/xml/leitor.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QStringDecoder>
#include <QTime>

using namespace VorqUtil;

namespace vorq {

namespace {

int numero(const QString& s, int pos, int len)
{
    const QString pedaco = s.mid(pos - 1, len);
    bool ok = false;
    const int v = pedaco.toInt(&ok);
    if (!ok)
        throw EVorqDFeException(QStringLiteral("'%1' não é um valor de data/hora válido").arg(s));
    return v;
}

QDate montarData(int a, int m, int d, const QString& s)
{
    const QDate dt(a, m, d);
    if (!dt.isValid())
        throw EVorqDFeException(QStringLiteral("'%1' não é uma data válida").arg(s));
    return dt;
}

QTime montarHora(int h, int n, int sec, const QString& s)
{
    const QTime t(h, n, sec);
    if (!t.isValid())
        throw EVorqDFeException(QStringLiteral("'%1' não é uma hora válida").arg(s));
    return t;
}

int pos(const QString& sub, const QString& s) { return s.indexOf(sub); }

} // namespace

TLeitor::TLeitor()
{
    for (int i = 0; i < 10; ++i)
        FNivel.append(QString());
}

bool TLeitor::CarregarArquivo(const QString& CaminhoArquivo)
{
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EVorqDFeException(QStringLiteral("Não foi possível abrir o arquivo: ") + CaminhoArquivo);
    const QByteArray dados = f.readAll();
    QString texto;
    if (dados.startsWith("\xEF\xBB\xBF"))
        texto = QString::fromUtf8(dados.mid(3));
    else if (dados.startsWith("\xFF\xFE") || dados.startsWith("\xFE\xFF")) {
        auto dec = QStringDecoder(dados.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        texto = dec(dados.mid(2));
    } else
        texto = AnsiParaTexto(dados);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    Arquivo.clear();
    for (const QString& l : linhas)
        Arquivo += l + QStringLiteral("\r\n");
    return true;
}

bool TLeitor::CarregarArquivo(QIODevice& Stream)
{
    if (!Stream.isOpen() && !Stream.open(QIODevice::ReadOnly))
        throw EVorqDFeException(QStringLiteral("Não foi possível ler os dados"));
    Stream.seek(0);
    Arquivo = AnsiParaTexto(Stream.readAll());
    return true;
}

bool TLeitor::CarregarArquivoTexto(const QString& Dados)
{
    Arquivo = Dados;
    return true;
}

QString TLeitor::rExtrai(int nivel, const QString& TagInicio, const QString& TagFim_, int item)
{
    if (nivel < 1 || nivel > 9)
        throw EVorqDFeException(QStringLiteral("Nível de leitura fora da faixa (1 a 9): %1").arg(nivel));
    const QString TagFim = TagFim_.trimmed().isEmpty() ? TagInicio : TagFim_.trimmed();
    const int L = TagFim.size();
    FNivel[0] = Arquivo;
    Grupo.clear();

    QString T = FNivel[nivel - 1];
    const QString fim = QStringLiteral("</") + TagFim + QLatin1Char('>');
    const QString fimPrefixo = QStringLiteral("</") + TagFim + QLatin1Char(':');
    for (int i = 1; i < item; ++i) {
        const int p = pos(fim, T);
        if (p < 0) {
            T.clear();
            break;
        }
        T = T.mid(p + L + 3);
    }

    int a = pos(fim, T);
    if (a < 0)
        a = pos(fimPrefixo, T);
    T = T.left(a + 1 + L + 3 >= 0 ? a + 1 + L + 3 : 0);
    if (a < 0)
        T.clear();

    int s = pos(QLatin1Char('<') + TagInicio + QLatin1Char('>'), T);
    if (s < 0)
        s = pos(QLatin1Char('<') + TagInicio + QLatin1Char(' '), T);
    if (s < 0)
        s = pos(QLatin1Char('<') + TagInicio + QLatin1Char(':'), T);
    if (s < 0)
        return QString();

    T = T.mid(s);
    int c = pos(fim, T);
    if (c < 0)
        c = pos(fimPrefixo, T);
    QString resultado = c < 0 ? T.left(L + 2) : T.left(c + L + 3);
    while (!resultado.isEmpty() && resultado.back().isSpace())
        resultado.chop(1);

    FNivel[nivel] = resultado;
    Grupo = resultado;
    return resultado;
}

QVariant TLeitor::rCampo(TdcTipoCampo Tipo, const QString& TAG_, const QString& TAGparada)
{
    const QString TAG = TAG_.trimmed().toUpper();
    const QString grupoU = Grupo.toUpper();
    const QString ini = QLatin1Char('<') + TAG + QLatin1Char('>');
    const int b = grupoU.indexOf(ini);
    bool conta = b >= 0;
    if (conta && !TAGparada.trimmed().isEmpty()) {
        int c = grupoU.indexOf(QLatin1Char('<') + TAGparada.trimmed().toUpper() + QLatin1Char('>'));
        if (c < 0)
            c = b;
        conta = c >= b;
    }
    QString conteudo;
    if (conta) {
        const int inicio = b + ini.size();
        const int fim = grupoU.indexOf(QStringLiteral("</") + TAG + QLatin1Char('>'), inicio);
        conteudo = (fim < 0 ? Grupo.mid(inicio) : Grupo.mid(inicio, fim - inicio)).trimmed();
    }

    if (Tipo == tcBoolStr)
        throw EVorqDFeException(QStringLiteral("Tag <") + TAG + QStringLiteral("> com conteúdo inválido. ") + conteudo);
    if (Tipo == tcStr)
        return DecodificarEntidadesXML(conteudo);
    if (Tipo == tcEsp)
        return conteudo;
    if (conteudo.isEmpty())
        return 0;

    const QString& s = conteudo;
    switch (Tipo) {
    case tcInt: {
        const QString dig = SomenteDigitos(s);
        return dig.isEmpty() ? QVariant(0) : QVariant(dig.toLongLong());
    }
    case tcDat:
        return montarData(numero(s, 1, 4), numero(s, 6, 2), numero(s, 9, 2), s);
    case tcDatHor:
        return QDateTime(montarData(numero(s, 1, 4), numero(s, 6, 2), numero(s, 9, 2), s),
                         montarHora(numero(s, 12, 2), numero(s, 15, 2), numero(s, 18, 2), s));
    case tcHor:
        return montarHora(numero(s, 1, 2), numero(s, 4, 2), numero(s, 7, 2), s);
    case tcDatCFe:
        return montarData(numero(s, 1, 4), numero(s, 5, 2), numero(s, 7, 2), s);
    case tcHorCFe:
        return montarHora(numero(s, 1, 2), numero(s, 3, 2), numero(s, 5, 2), s);
    case tcDatVcto:
        return montarData(numero(s, 7, 4), numero(s, 4, 2), numero(s, 1, 2), s);
    case tcDatHorCFe:
        return QDateTime(montarData(numero(s, 1, 4), numero(s, 5, 2), numero(s, 7, 2), s),
                         montarHora(numero(s, 9, 2), numero(s, 11, 2), numero(s, 13, 2), s));
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe10:
        return TextoParaFloatDef(s, 0);
    default:
        return s;
    }
}

QString TLeitor::rCampoCNPJCPF(const QString& TAGparada)
{
    QString r = rCampo(tcStr, QStringLiteral("CNPJ"), TAGparada).toString();
    if (r.trimmed().isEmpty())
        r = rCampo(tcStr, QStringLiteral("CPF"), TAGparada).toString();
    return r;
}

QVariant TLeitor::rAtributo(const QString& Atributo_, const QString& Tag_)
{
    const QString Atributo = Atributo_.trimmed();
    const QString Tag = Tag_.trimmed();
    if (Atributo.isEmpty())
        return QString();
    int p = Grupo.indexOf(Atributo);
    if (!Tag.isEmpty()) {
        const int t = Grupo.indexOf(Tag);
        if (t >= 0 && p >= 0 && p < t)
            p = Grupo.indexOf(Atributo, t);
    }
    if (p < 0)
        return QString();
    const QString resto = Grupo.mid(p + Atributo.size()).trimmed();
    const int dq = resto.indexOf(QLatin1Char('"'));
    const int sq = resto.indexOf(QLatin1Char('\''));
    int q;
    if (dq < 0)
        q = sq;
    else if (sq < 0)
        q = dq;
    else
        q = qMin(dq, sq);
    if (q < 0)
        return QString();
    const int q2 = resto.indexOf(resto.at(q), q + 1);
    if (q2 < 0)
        return QString();
    return DecodificarEntidadesXML(resto.mid(q + 1, q2 - q - 1));
}

int TLeitor::PosLast(const QString& SubStr, const QString& S)
{
    if (SubStr.isEmpty())
        return 0;
    return S.lastIndexOf(SubStr) + 1;
}

} // namespace vorq
