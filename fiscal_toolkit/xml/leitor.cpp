#include "fiscal_toolkit/xml/leitor.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QStringDecoder>
#include <QTime>
#include <utility>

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
    QString texto = DecodificarDocumento(dados);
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
    Arquivo = DecodificarDocumento(Stream.readAll());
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
    const qsizetype L = TagFim.size();
    FNivel[0] = Arquivo;
    Grupo.clear();

    // The search narrows a view of the parent level instead of copying ever shorter pieces
    // of it: repeated groups (items, duplicates, volumes) are read from large documents.
    const QString pai = FNivel[nivel - 1];
    QStringView T(pai);
    const QString fim = QStringLiteral("</") + TagFim + QLatin1Char('>');
    const QString fimPrefixo = QStringLiteral("</") + TagFim + QLatin1Char(':');
    for (int i = 1; i < item; ++i) {
        const qsizetype p = T.indexOf(fim);
        if (p < 0) {
            T = QStringView();
            break;
        }
        T = T.sliced(p + L + 3);
    }

    // Up to the first closing tag (and the character after it).
    qsizetype a = T.indexOf(fim);
    if (a < 0)
        a = T.indexOf(fimPrefixo);
    if (a < 0)
        return QString();
    T = T.first(qMin(T.size(), a + 1 + L + 3));

    qsizetype s = T.indexOf(QString(QLatin1Char('<') + TagInicio + QLatin1Char('>')));
    if (s < 0)
        s = T.indexOf(QString(QLatin1Char('<') + TagInicio + QLatin1Char(' ')));
    if (s < 0)
        s = T.indexOf(QString(QLatin1Char('<') + TagInicio + QLatin1Char(':')));
    if (s < 0)
        return QString();

    T = T.sliced(s);
    qsizetype c = T.indexOf(fim);
    if (c < 0)
        c = T.indexOf(fimPrefixo);
    QStringView r = T.first(qMin(T.size(), c < 0 ? L + 2 : c + L + 3));
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    const QString resultado = r.toString();

    FNivel[nivel] = resultado;
    Grupo = resultado;
    return resultado;
}

void TLeitor::AtualizarBusca()
{
    // The copy kept in FGrupoFonte shares Grupo's buffer, so any change to Grupo (assigned or
    // edited in place) moves it to another buffer and shows up here.
    if (Grupo.constData() == FGrupoFonte.constData() && Grupo.size() == FGrupoFonte.size())
        return;
    FGrupoFonte = Grupo;
    FGrupoMaiusculo.clear();
    FTags.clear();
    FGrupoAscii = true;
    for (const QChar ch : std::as_const(Grupo)) // const: a detach would look like a change
        if (ch.unicode() >= 0x80) {
            FGrupoAscii = false;
            break;
        }
    if (!FGrupoAscii) {
        // Upper-casing may change lengths and maps some non-ASCII letters onto ASCII ones:
        // such text is searched exactly as before, in its upper-case copy.
        FGrupoMaiusculo = Grupo.toUpper();
        return;
    }
    for (qsizetype p = Grupo.indexOf(QLatin1Char('<')); p >= 0; p = Grupo.indexOf(QLatin1Char('<'), p + 1)) {
        const qsizetype q = Grupo.indexOf(QLatin1Char('>'), p + 1);
        if (q < 0)
            break;
        FTags.append({p, q - p - 1});
    }
}

// Position of the first "<TagMaiuscula>" at or after `de`, compared without case as in an
// upper-case copy of Grupo; -1 when absent.
qsizetype TLeitor::PosTag(const QString& TagMaiuscula, qsizetype de)
{
    AtualizarBusca();
    if (!FGrupoAscii)
        return FGrupoMaiusculo.indexOf(QLatin1Char('<') + TagMaiuscula + QLatin1Char('>'), de);
    if (TagMaiuscula.contains(QLatin1Char('>'))) // not a plain tag name: no list to use
        return Grupo.toUpper().indexOf(QLatin1Char('<') + TagMaiuscula + QLatin1Char('>'), de);
    const qsizetype n = TagMaiuscula.size();
    const QChar* g = Grupo.constData();
    const QChar* t = TagMaiuscula.constData();
    for (const TTagPos& e : std::as_const(FTags)) {
        if (e.inicio < de || e.tamanho != n)
            continue;
        qsizetype i = 0;
        for (; i < n; ++i) {
            char16_t c = g[e.inicio + 1 + i].unicode();
            if (c >= 'a' && c <= 'z')
                c -= 'a' - 'A';
            if (c != t[i].unicode())
                break;
        }
        if (i == n)
            return e.inicio;
    }
    return -1;
}

QVariant TLeitor::rCampo(TdcTipoCampo Tipo, const QString& TAG_, const QString& TAGparada)
{
    const QString TAG = TAG_.trimmed().toUpper();
    const qsizetype b = PosTag(TAG);
    bool conta = b >= 0;
    if (conta && !TAGparada.trimmed().isEmpty()) {
        qsizetype c = PosTag(TAGparada.trimmed().toUpper());
        if (c < 0)
            c = b;
        conta = c >= b;
    }
    QString conteudo;
    if (conta) {
        const qsizetype inicio = b + TAG.size() + 2;
        const qsizetype fim = PosTag(QLatin1Char('/') + TAG, inicio);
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
