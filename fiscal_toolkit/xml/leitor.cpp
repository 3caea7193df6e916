#include "fiscal_toolkit/xml/leitor.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QStringDecoder>
#include <QTime>
#include <QVarLengthArray>
#include <algorithm>
#include <string>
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

bool delimitaNome(char16_t c) { return c == u'>' || c == u' ' || c == u':' || c == u'<'; }

// End of the tag name that starts at i (just after its '<').
qsizetype fimDoNome(QStringView t, qsizetype i)
{
    while (i < t.size() && !delimitaNome(t[i].unicode()))
        ++i;
    return i;
}

// First p in [de, ate - padrao.size()] where padrao is found, or -1. The patterns are short tag
// texts: comparing at each candidate first character costs less than setting up Qt's matcher.
qsizetype acharTexto(QStringView t, QStringView padrao, qsizetype de, qsizetype ate)
{
    const qsizetype n = padrao.size();
    if (n == 0)
        return de <= ate ? de : -1;
    const char16_t* d = reinterpret_cast<const char16_t*>(t.data());
    const char16_t* q = reinterpret_cast<const char16_t*>(padrao.data());
    const char16_t c0 = q[0];
    for (qsizetype i = de; i + n <= ate; ++i)
        if (d[i] == c0 && std::char_traits<char16_t>::compare(d + i + 1, q + 1, size_t(n - 1)) == 0)
            return i;
    return -1;
}

// Next '<' at or after i, or -1.
qsizetype proximoMenor(const char16_t* d, qsizetype i, qsizetype n)
{
    for (; i < n; ++i)
        if (d[i] == u'<')
            return i;
    return -1;
}

// s, or its trimmed copy kept in guarda when it has blanks at an end.
const QString& aparadoEm(const QString& s, QString& guarda)
{
    if (s.isEmpty() || (!s.front().isSpace() && !s.back().isSpace()))
        return s;
    guarda = s.trimmed();
    return guarda;
}

// s.trimmed(), without the scan and call when the ends are not blank (the usual tag name).
QString aparado(const QString& s)
{
    if (s.isEmpty() || (!s.front().isSpace() && !s.back().isSpace()))
        return s;
    return s.trimmed();
}

char16_t maiusculaAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c; }

// FNV-1a over the text's characters, ASCII letters taken in upper case when asked.
size_t hashTexto(QStringView t, bool semCaixa)
{
    size_t h = 1469598103934665603ull;
    for (const QChar ch : t) {
        h ^= semCaixa ? maiusculaAscii(ch.unicode()) : ch.unicode();
        h *= 1099511628211ull;
    }
    return h;
}

bool soAscii(QStringView t)
{
    for (const QChar ch : t)
        if (ch.unicode() >= 0x80)
            return false;
    return true;
}

// The common decimal forms ("123", "-1.50", "0,25": sign, digits, one mark, at most 15
// significant digits) read exactly and without the locale: digits / 10^places is correctly
// rounded for them. False for anything else, which the full reader decides.
bool lerDecimalSimples(QStringView s, double& v)
{
    qsizetype i = 0, f = s.size();
    while (i < f && s[i].unicode() <= 32)
        ++i;
    while (f > i && s[f - 1].unicode() <= 32)
        --f;
    bool negativo = false;
    if (i < f && (s[i] == u'-' || s[i] == u'+')) {
        negativo = s[i] == u'-';
        ++i;
    }
    static const double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    quint64 m = 0;
    int significativos = 0, digitos = 0, casas = 0;
    bool marca = false;
    for (; i < f; ++i) {
        const char16_t c = s[i].unicode();
        if (c >= u'0' && c <= u'9') {
            ++digitos;
            if (marca)
                ++casas;
            if (m != 0 || c != u'0')
                ++significativos;
            m = m * 10 + (c - u'0');
            if (significativos > 15 || casas > 22)
                return false;
        } else if ((c == u'.' || c == u',') && !marca) {
            marca = true;
        } else {
            return false;
        }
    }
    if (digitos == 0)
        return false;
    v = double(m) / kPotencias[casas];
    if (negativo)
        v = -v;
    return true;
}

} // namespace

void TLeitor::TTabelaNomes::Limpar()
{
    hashes.assign(64, 0);
    ids.assign(64, -1);
    entradas.clear();
    inicio.clear();
    valores.clear();
}

int TLeitor::TTabelaNomes::Slot(size_t h) const
{
    const size_t mascara = hashes.size() - 1;
    size_t s = h & mascara;
    while (ids[s] >= 0 && hashes[s] != h)
        s = (s + 1) & mascara;
    return int(s);
}

void TLeitor::TTabelaNomes::Adicionar(size_t h, qsizetype valor)
{
    int s = Slot(h);
    if (ids[size_t(s)] < 0) {
        const int id = int(inicio.size());
        inicio.push_back(0);
        if (size_t(id + 1) * 2 > hashes.size()) { // keep the table at most half full
            std::vector<size_t> h2(hashes.size() * 2, 0);
            std::vector<int> i2(hashes.size() * 2, -1);
            std::swap(hashes, h2);
            std::swap(ids, i2);
            for (size_t k = 0; k < h2.size(); ++k)
                if (i2[k] >= 0) {
                    const int n = Slot(h2[k]);
                    hashes[size_t(n)] = h2[k];
                    ids[size_t(n)] = i2[k];
                }
            s = Slot(h);
        }
        hashes[size_t(s)] = h;
        ids[size_t(s)] = id;
    }
    const int id = ids[size_t(s)];
    ++inicio[size_t(id)];
    entradas.emplace_back(id, valor);
}

void TLeitor::TTabelaNomes::Montar(std::vector<qsizetype>& proximo)
{
    // Counts become starting points; each id's values then go side by side, in the order added.
    qsizetype soma = 0;
    for (qsizetype& i : inicio) {
        const qsizetype n = i;
        i = soma;
        soma += n;
    }
    inicio.push_back(soma);
    valores.resize(size_t(soma));
    proximo.assign(inicio.begin(), inicio.end() - 1);
    for (const auto& [id, valor] : entradas)
        valores[size_t(proximo[size_t(id)]++)] = valor;
}

std::pair<const qsizetype*, const qsizetype*> TLeitor::TTabelaNomes::Faixa(size_t h) const
{
    if (hashes.empty())
        return {nullptr, nullptr};
    const int id = ids[size_t(Slot(h))];
    if (id < 0 || size_t(id) + 1 >= inicio.size())
        return {nullptr, nullptr};
    return {valores.data() + inicio[size_t(id)], valores.data() + inicio[size_t(id) + 1]};
}

void TLeitor::TIndiceMarcas::Atualizar(const QString& texto)
{
    // The copy in fonte shares the text's buffer: an edited or replaced text has another one.
    if (texto.constData() != fonte.constData() || texto.size() != fonte.size() || fonte.isNull() != texto.isNull()) {
        fonte = texto;
        montado = false;
        usos = 0;
    }
    if (montado || usos++ < 1)
        return;
    tabela.Limpar();
    const QStringView t(fonte);
    const char16_t* d = reinterpret_cast<const char16_t*>(t.data());
    for (qsizetype p = proximoMenor(d, 0, t.size()); p >= 0; p = proximoMenor(d, p + 1, t.size())) {
        const qsizetype f = fimDoNome(t, p + 1);
        tabela.Adicionar(hashTexto(t.sliced(p + 1, f - p - 1), false), p);
    }
    tabela.Montar(proximo);
    montado = true;
}

qsizetype TLeitor::TIndiceMarcas::Procurar(QStringView padrao, qsizetype de, qsizetype ate) const
{
    const qsizetype n = padrao.size();
    de = qMax<qsizetype>(de, 0);
    ate = qMin(ate, fonte.size());
    if (n == 0 || ate - de < n)
        return -1;
    const QStringView t(fonte);
    const qsizetype f = fimDoNome(padrao, 1);
    if (!montado || padrao.front() != u'<' || f >= n) // no index yet, or no name in the pattern
        return acharTexto(t, padrao, de, ate);
    // A match starts at a '<' and holds the pattern's name up to the same delimiter.
    const auto [primeiro, ultimo] = tabela.Faixa(hashTexto(padrao.sliced(1, f - 1), false));
    for (const qsizetype* it = std::lower_bound(primeiro, ultimo, de); it != ultimo && *it + n <= ate; ++it)
        if (std::char_traits<char16_t>::compare(reinterpret_cast<const char16_t*>(t.data()) + *it,
                                                reinterpret_cast<const char16_t*>(padrao.data()), size_t(n)) == 0)
            return *it;
    return -1;
}

bool TLeitor::AtualizarRaiz()
{
    const QString& t = Arquivo;
    auto mesmo = [&t](const TRaiz& r) {
        return r.geracao != 0 && t.constData() == r.texto.constData() && t.size() == r.texto.size()
               && t.isNull() == r.texto.isNull();
    };
    if (mesmo(FRaiz))
        return true;
    // Two texts are kept: a document's items are read one by one as texts of their own, and
    // the document's list is still there when it is read again after them.
    if (mesmo(FRaizOutra) || FRaiz.texto.size() > FRaizOutra.texto.size())
        std::swap(FRaiz, FRaizOutra);
    if (mesmo(FRaiz))
        return true;
    FRaiz.texto = t;
    FRaiz.geracao = ++FGeracoes;
    FRaiz.porNomeSemCaixa.Limpar();
    FRaiz.naoAscii.clear();
    const QStringView v(FRaiz.texto);
    const char16_t* d = reinterpret_cast<const char16_t*>(v.data());
    const qsizetype n = v.size();
    for (qsizetype p = 0; p < n; ++p) {
        const char16_t c = d[p];
        if (c >= 0x80) {
            FRaiz.naoAscii.push_back(p);
            continue;
        }
        if (c != u'<')
            continue;
        // Name up to '>', ' ', ':' or '<', hashed as it is read.
        size_t h = 1469598103934665603ull;
        qsizetype f = p + 1;
        for (; f < n; ++f) {
            const char16_t ch = d[f];
            if (delimitaNome(ch))
                break;
            if (ch >= 0x80)
                FRaiz.naoAscii.push_back(f);
            h ^= maiusculaAscii(ch);
            h *= 1099511628211ull;
        }
        FRaiz.porNomeSemCaixa.Adicionar(h, p);
        p = f - 1;
    }
    FRaiz.porNomeSemCaixa.Montar(FRaiz.proximo);
    return true;
}

// Procurar for a level's text that starts at `inicio` in FRaiz.texto: the same first match in
// [de, ate) of that text, as a position in it.
qsizetype TLeitor::ProcurarNaRaiz(QStringView padrao, qsizetype inicio, qsizetype de, qsizetype ate) const
{
    const qsizetype n = padrao.size();
    const QStringView t(FRaiz.texto);
    de = qMax<qsizetype>(de, 0) + inicio;
    ate = qMin(ate + inicio, t.size());
    if (n == 0 || ate - de < n)
        return -1;
    const qsizetype f = fimDoNome(padrao, 1);
    if (padrao.front() != u'<' || f >= n) {
        const qsizetype p = acharTexto(t, padrao, de, ate);
        return p < 0 ? -1 : p - inicio;
    }
    // The list goes by name without case: an exact match is among those, and is compared whole.
    const auto [primeiro, ultimo] = FRaiz.porNomeSemCaixa.Faixa(hashTexto(padrao.sliced(1, f - 1), true));
    const char16_t* d = reinterpret_cast<const char16_t*>(t.data());
    for (const qsizetype* it = std::lower_bound(primeiro, ultimo, de); it != ultimo && *it + n <= ate; ++it)
        if (std::char_traits<char16_t>::compare(d + *it, reinterpret_cast<const char16_t*>(padrao.data()), size_t(n)) == 0)
            return *it - inicio;
    return -1;
}

TLeitor::TLeitor()
{
    for (int i = 0; i < 10; ++i)
        FNivel.append(QString());
    FIndices.resize(10);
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
    const QString TagFim = aparado(TagFim_).isEmpty() ? TagInicio : aparado(TagFim_);
    const qsizetype L = TagFim.size();
    if (FNivel[0].constData() != Arquivo.constData() || FNivel[0].size() != Arquivo.size()
        || FNivel[0].isNull() != Arquivo.isNull())
        FNivel[0] = Arquivo; // not reassigned when it is the same text: no reference counting per group
    Grupo.clear();

    // The search narrows a window [ini, fimJanela) of the parent level, found through the
    // parent's tag index: repeated groups (items, duplicates, volumes) and groups that are not
    // there are looked up without scanning the text again.
    const QString& pai = FNivel[nivel - 1]; // only FNivel[nivel] changes below
    if (nivel == 1) {
        AtualizarRaiz();
        FNivelInicio[0] = 0;
        FNivelGeracao[0] = FRaiz.geracao;
    }
    // The parent was cut from the indexed text: searched through its list, with its offset.
    const bool naRaiz = FNivelGeracao[nivel - 1] != 0 && FNivelGeracao[nivel - 1] == FRaiz.geracao;
    const qsizetype inicioPai = FNivelInicio[nivel - 1];
    TIndiceMarcas& indice = FIndices[size_t(nivel - 1)];
    if (!naRaiz)
        indice.Atualizar(pai);
    auto procurar = [&](QStringView padrao, qsizetype de, qsizetype ate) {
        return naRaiz ? ProcurarNaRaiz(padrao, inicioPai, de, qMin(ate, pai.size())) : indice.Procurar(padrao, de, ate);
    };
    qsizetype ini = 0;
    qsizetype fimJanela = pai.size();
    // The searched tag texts are put together on the stack: no allocation per group.
    auto montar = [](QVarLengthArray<char16_t, 64>& b, QLatin1StringView antes, const QString& tag, char16_t depois) {
        b.clear();
        for (const char c : antes)
            b.append(char16_t(uchar(c)));
        b.append(reinterpret_cast<const char16_t*>(tag.constData()), tag.size());
        b.append(depois);
        return QStringView(b.constData(), b.size());
    };
    QVarLengthArray<char16_t, 64> bFim, bFimPrefixo, bInicio;
    const QStringView fim = montar(bFim, QLatin1StringView("</"), TagFim, u'>');
    const QStringView fimPrefixo = montar(bFimPrefixo, QLatin1StringView("</"), TagFim, u':');
    auto fechamento = [&](qsizetype de, qsizetype ate) {
        const qsizetype p = procurar(fim, de, ate);
        return p >= 0 ? p : procurar(fimPrefixo, de, ate);
    };
    for (int i = 1; i < item; ++i) {
        const qsizetype p = procurar(fim, ini, fimJanela);
        if (p < 0) {
            ini = fimJanela = 0;
            break;
        }
        ini = p + L + 3;
    }

    // Up to the first closing tag (and the character after it).
    const qsizetype a = fechamento(ini, fimJanela);
    if (a < 0)
        return QString();
    fimJanela = qMin(fimJanela, a + 1 + L + 3);

    qsizetype s = procurar(montar(bInicio, QLatin1StringView("<"), TagInicio, u'>'), ini, fimJanela);
    if (s < 0)
        s = procurar(montar(bInicio, QLatin1StringView("<"), TagInicio, u' '), ini, fimJanela);
    if (s < 0)
        s = procurar(montar(bInicio, QLatin1StringView("<"), TagInicio, u':'), ini, fimJanela);
    if (s < 0)
        return QString();

    const qsizetype c = fechamento(s, fimJanela);
    QStringView r = QStringView(pai).sliced(s, qMin(fimJanela - s, c < 0 ? L + 2 : c - s + L + 3));
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    FNivel[nivel] = r.toString();
    const QString& resultado = FNivel[nivel];
    FNivelInicio[nivel] = naRaiz ? inicioPai + s : 0;
    FNivelGeracao[nivel] = naRaiz ? FRaiz.geracao : 0;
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
    FTagsMontadas = false;
    FTagsPorNomeMontado = false;
    FBuscasNoGrupo = 0;
    FGrupoInicio = -1;
    // Grupo is usually the text rExtrai cut last, or one kept by the caller and put back: the
    // same buffer as a level's text (held there, so the buffer is that text) or as Arquivo.
    if (FRaiz.geracao != 0 && !Grupo.isNull()) {
        if (Grupo.constData() == FRaiz.texto.constData() && Grupo.size() == FRaiz.texto.size())
            FGrupoInicio = 0;
        for (int k = 1; FGrupoInicio < 0 && k < 10; ++k)
            if (FNivelGeracao[k] == FRaiz.geracao && Grupo.constData() == FNivel[k].constData()
                && Grupo.size() == FNivel[k].size())
                FGrupoInicio = FNivelInicio[k];
    }
    if (FGrupoInicio >= 0) {
        const auto it = std::lower_bound(FRaiz.naoAscii.begin(), FRaiz.naoAscii.end(), FGrupoInicio);
        FGrupoAscii = it == FRaiz.naoAscii.end() || *it >= FGrupoInicio + Grupo.size();
    } else {
        FGrupoAscii = true;
        for (const QChar ch : std::as_const(Grupo)) // const: a detach would look like a change
            if (ch.unicode() >= 0x80) {
                FGrupoAscii = false;
                break;
            }
    }
    if (!FGrupoAscii) {
        // Upper-casing may change lengths and maps some non-ASCII letters onto ASCII ones:
        // such text is searched exactly as before, in its upper-case copy.
        FGrupoMaiusculo = Grupo.toUpper();
        FGrupoInicio = -1;
    }
}

void TLeitor::MontarTags()
{
    FTagsMontadas = true;
    const char16_t* d = reinterpret_cast<const char16_t*>(Grupo.constData());
    const qsizetype n = Grupo.size();
    for (qsizetype p = proximoMenor(d, 0, n); p >= 0; p = proximoMenor(d, p + 1, n)) {
        qsizetype q = p + 1;
        while (q < n && d[q] != u'>')
            ++q;
        if (q >= n)
            break;
        FTags.append({p, q - p - 1});
    }
}

// Position of the first "<Tag>" at or after `de`, compared without case as in an upper-case copy
// of Grupo; -1 when absent. Tag is plain ASCII (of any case) or already in upper case.
qsizetype TLeitor::PosTag(const QString& Tag, qsizetype de)
{
    AtualizarBusca();
    if (!FGrupoAscii)
        return FGrupoMaiusculo.indexOf(QLatin1Char('<') + Tag.toUpper() + QLatin1Char('>'), de);
    if (Tag.contains(QLatin1Char('>'))) // not a plain tag name: no list to use
        return Grupo.toUpper().indexOf(QLatin1Char('<') + Tag.toUpper() + QLatin1Char('>'), de);
    const qsizetype n = Tag.size();
    const QChar* t = Tag.constData();
    if (FGrupoInicio >= 0 && fimDoNome(Tag, 0) == n) {
        // A match is a '<' whose name (up to '>', ' ', ':' or '<') is Tag, closed by a '>' inside Grupo.
        const QChar* r = FRaiz.texto.constData();
        const qsizetype fimGrupo = FGrupoInicio + Grupo.size();
        const auto [primeiro, ultimo] = FRaiz.porNomeSemCaixa.Faixa(hashTexto(Tag, true));
        for (const qsizetype* it = std::lower_bound(primeiro, ultimo, FGrupoInicio + qMax<qsizetype>(de, 0));
             it != ultimo && *it < fimGrupo; ++it) {
            const qsizetype p = *it;
            if (p + 1 + n >= fimGrupo || r[p + 1 + n] != QLatin1Char('>'))
                continue;
            bool igual = true;
            for (qsizetype i = 0; igual && i < n; ++i)
                igual = maiusculaAscii(r[p + 1 + i].unicode()) == maiusculaAscii(t[i].unicode());
            if (igual)
                return p - FGrupoInicio;
        }
        return -1;
    }
    if (!FTagsMontadas)
        MontarTags();
    const QChar* g = Grupo.constData();
    auto confere = [&](const TTagPos& e) {
        if (e.inicio < de || e.tamanho != n)
            return false;
        for (qsizetype i = 0; i < n; ++i)
            if (maiusculaAscii(g[e.inicio + 1 + i].unicode()) != maiusculaAscii(t[i].unicode()))
                return false;
        return true;
    };
    if (!FTagsPorNomeMontado && ++FBuscasNoGrupo > 3) {
        FTagsPorNome.Limpar();
        for (qsizetype i = 0; i < FTags.size(); ++i)
            FTagsPorNome.Adicionar(hashTexto(QStringView(Grupo).sliced(FTags.at(i).inicio + 1, FTags.at(i).tamanho), true), i);
        FTagsPorNome.Montar(FProximo);
        FTagsPorNomeMontado = true;
    }
    if (!FTagsPorNomeMontado) {
        for (const TTagPos& e : std::as_const(FTags))
            if (confere(e))
                return e.inicio;
        return -1;
    }
    // Tags of one name are listed in text order; the first at or after `de` wins.
    const auto [primeiro, ultimo] = FTagsPorNome.Faixa(hashTexto(Tag, true));
    for (const qsizetype* it = primeiro; it != ultimo; ++it)
        if (confere(FTags.at(*it)))
            return FTags.at(*it).inicio;
    return -1;
}

QVariant TLeitor::rCampo(TdcTipoCampo Tipo, const QString& TAG_, const QString& TAGparada)
{
    // Field names are plain ASCII: compared without case in place, with no upper-case copy.
    QString tagAparada;
    const QString* tag = &aparadoEm(TAG_, tagAparada);
    if (!soAscii(*tag)) {
        tagAparada = tag->toUpper();
        tag = &tagAparada;
    }
    const QString& TAG = *tag;
    const qsizetype b = PosTag(TAG);
    bool conta = b >= 0;
    if (conta && !aparado(TAGparada).isEmpty()) {
        QString parada = aparado(TAGparada);
        if (!soAscii(parada))
            parada = parada.toUpper();
        qsizetype c = PosTag(parada);
        if (c < 0)
            c = b;
        conta = c >= b;
    }
    QString conteudo;
    if (conta) {
        const qsizetype inicio = b + TAG.size() + 2;
        FFecho.resize(0); // keeps its buffer: no allocation per field
        FFecho += QLatin1Char('/');
        FFecho += TAG;
        const qsizetype fim = PosTag(FFecho, inicio);
        const QStringView g(Grupo);
        conteudo = (fim < 0 ? g.mid(inicio) : g.mid(inicio, fim - inicio)).trimmed().toString();
    }

    if (Tipo == tcBoolStr)
        throw EVorqDFeException(QStringLiteral("Tag <") + TAG.toUpper() + QStringLiteral("> com conteúdo inválido. ") + conteudo);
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
    case tcDe10: {
        double v = 0;
        return lerDecimalSimples(s, v) ? v : TextoParaFloatDef(s, 0);
    }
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
