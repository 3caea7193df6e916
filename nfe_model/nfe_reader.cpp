// NF-e XML reader: document frame, identification, parties, totals, transport, billing,
// payment, closing groups, signature, supplement and protocol.
#include "nfe_model/nfe_reader.h"

#include "fiscal_toolkit/security/documento_plano.h"
#include "fiscal_toolkit/security/leiaute_assinado.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader_util.h"
#include "nfe_model/toolkit_bridge.h"

#include <algorithm>
#include <cstring>

using namespace nfer;

namespace nfer {
int InteiroObrigatorio(const QString& valor, const QString& campo)
{
    // Digits only, as the layouts write a number (no sign, no blank inside).
    const QString t = valor.trimmed();
    bool ok = !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int v = ok ? t.toInt(&ok) : 0;
    if (!ok)
        throw EVorqDFeException(QStringLiteral("'%1' não é um valor inteiro válido (%2)").arg(valor, campo));
    return v;
}

// ---- IndicePlano ----------------------------------------------------------------------------

namespace {

inline char16_t unidade(char16_t c) { return c; }
inline char16_t unidade(char c) { return char16_t(uchar(c)); }
inline char maiusculaByte(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// Bytes of text the canonical text does not write as they are read, or that are not ASCII.
struct TForaDoLiteral {
    uchar tabela[256] = {};
    constexpr TForaDoLiteral()
    {
        for (int c = 0x80; c < 256; ++c)
            tabela[c] = 1;
        tabela[uchar('<')] = tabela[uchar('&')] = tabela[uchar('>')] = tabela[uchar('\r')] = 1;
    }
};
constexpr TForaDoLiteral kForaDoLiteral;

// The layout's names, each with its name without letter case: the number of the first of the
// layout's names with the same capitals (PIS for pIS).
struct NomesGlobais {
    const vorq::TNomesConhecidos& nomes = vorq::leiaute::NomesDoLeiaute();
    std::vector<qint32> semCaixa;          // per name: its number without case
    vorq::TNomesConhecidos maiusculas;     // the names in capitals
    std::vector<qint32> semCaixaDaMaiuscula; // per name in capitals: the number without case
    NomesGlobais()
    {
        for (int g = 0; g < nomes.Quantos(); ++g) {
            const QByteArray m = nomes.Nome(g).toByteArray().toUpper();
            const int k = maiusculas.Adicionar(m);
            if (size_t(k) == semCaixaDaMaiuscula.size())
                semCaixaDaMaiuscula.push_back(g);
            semCaixa.push_back(semCaixaDaMaiuscula[size_t(k)]);
        }
    }
};

const NomesGlobais& Globais()
{
    static const NomesGlobais g;
    return g;
}

// A name (a reader's, in UTF-16 or bytes) in ASCII capitals into b; false when it is not ASCII
// or longer than b.
template <class C>
bool EmMaiusculas(const C* nome, qsizetype n, char (&b)[64])
{
    if (n > qsizetype(sizeof b))
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = unidade(nome[i]);
        if (c >= 0x80)
            return false;
        b[i] = maiusculaByte(char(c));
    }
    return true;
}

} // namespace

bool IndicePlano::Soltar()
{
    FPlanoLido = nullptr;
    FCanonico = QByteArray();
    FValor = QString();
    FBytes = QByteArray();
    FOutrasGrafias.clear();
    return FEl.capacity() <= (size_t(1) << 20); // a very large one gives its memory back
}

const IndicePlano::CacheNome& IndicePlano::NovoLiteral(const void* literal, qsizetype n, bool bytes) const
{
    if (bytes)
        n = qsizetype(std::strlen(static_cast<const char*>(literal)));
    if ((FNoCache + 1) * 2 > FCache.size()) {
        std::vector<CacheNome> velho(FCache.size() * 2);
        velho.swap(FCache);
        FNoCache = 0;
        for (const CacheNome& c : velho)
            if (c.chave) {
                size_t s = PosCache(c.chave) & (FCache.size() - 1);
                while (FCache[s].chave)
                    s = (s + 1) & (FCache.size() - 1);
                FCache[s] = c;
                ++FNoCache;
            }
    }
    CacheNome c;
    c.chave = literal;
    c.tamanho = qint32(n);
    c.bytes = bytes;
    char m[64];
    const bool ascii = bytes ? EmMaiusculas(static_cast<const char*>(literal), n, m)
                             : EmMaiusculas(static_cast<const char16_t*>(literal), n, m);
    const NomesGlobais& G = Globais();
    if (ascii)
        if (const int k = G.maiusculas.Numero(m, n); k >= 0)
            c.nome = G.semCaixaDaMaiuscula[size_t(k)];
    size_t s = PosCache(literal) & (FCache.size() - 1);
    while (FCache[s].chave)
        s = (s + 1) & (FCache.size() - 1);
    FCache[s] = c;
    ++FNoCache;
    return FCache[s];
}

template <class C>
int IndicePlano::IdDoTexto(const C* nome, qsizetype n) const
{
    char m[64];
    if (!EmMaiusculas(nome, n, m)) {
        // Not ASCII, or very long: no element name has it (names are ASCII, the layout's short),
        // but one of this document's own, compared in full.
        for (size_t k = 0; k < FOutrosNomes.size(); ++k) {
            const QByteArray& o = FOutrosNomes[k];
            bool igual = o.size() == n;
            for (qsizetype i = 0; igual && i < n; ++i)
                igual = unidade(o[i]) == (unidade(nome[i]) >= u'a' && unidade(nome[i]) <= u'z' ? unidade(nome[i]) - 32
                                                                                              : unidade(nome[i]));
            if (igual)
                return FGlobais + int(k);
        }
        return -1;
    }
    const NomesGlobais& G = Globais();
    if (const int k = G.maiusculas.Numero(m, n); k >= 0) {
        const int id = G.semCaixaDaMaiuscula[size_t(k)];
        return FPresente[size_t(id)] ? id : -1;
    }
    for (size_t k = 0; k < FOutrosNomes.size(); ++k)
        if (FOutrosNomes[k] == QByteArrayView(m, n))
            return FGlobais + int(k);
    return -1;
}

template int IndicePlano::IdDoTexto(const char16_t*, qsizetype) const;
template int IndicePlano::IdDoTexto(const char*, qsizetype) const;

std::pair<int, int> IndicePlano::NumerarOutro(QByteArrayView nome)
{
    // A few per document at most (elements the door kept unread, the wrappers'): looked at in turn.
    for (size_t k = 0; k < FOutrasGrafias.size(); ++k)
        if (FOutrasGrafias[k] == nome)
            return {FGlobais + int(k), FOutrasGrafiasNome[k]};
    const QByteArray m = nome.toByteArray().toUpper();
    int semCaixa = -1;
    const NomesGlobais& G = Globais();
    if (const int k = G.maiusculas.Numero(m); k >= 0)
        semCaixa = G.semCaixaDaMaiuscula[size_t(k)];
    for (size_t k = 0; semCaixa < 0 && k < FOutrosNomes.size(); ++k)
        if (FOutrosNomes[k] == m)
            semCaixa = FGlobais + int(k);
    if (semCaixa < 0) {
        semCaixa = FGlobais + int(FOutrosNomes.size());
        FOutrosNomes.push_back(m);
        FPresente.push_back(0);
        FPrimeiraGrafia.push_back(-1);
        FVarias.push_back(0);
    }
    FOutrasGrafias.push_back(nome);
    FOutrasGrafiasNome.push_back(semCaixa);
    return {FGlobais + int(FOutrasGrafias.size()) - 1, semCaixa};
}

bool IndicePlano::Montar(const vorq::TDocumentoPlano& plano, const QByteArray& canonico)
{
    FPlanoLido = &plano;
    FCanonico = canonico;
    // (a plain loop, which the compiler vectorises, into the buffer kept from the last reading)
    const QByteArrayView bytes = plano.Bytes();
    FLargo.resize(bytes.size());
    char16_t* largo = reinterpret_cast<char16_t*>(FLargo.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        largo[i] = char16_t(uchar(bytes[i]));
    for (TGrupo& g : FNivel)
        g = kNenhum;
    FNivel[0] = kTexto;
    FGrupo = kTexto;
    FItens.clear();
    if (MontarNomes() && MontarItens() && CaixaMantemPosicoes())
        return true;
    FPlanoLido = nullptr;
    FCanonico.clear();
    FOutrasGrafias.clear();
    return false;
}

bool IndicePlano::MontarNomes()
{
    const vorq::TDocumentoPlano& d = *FPlanoLido;
    const auto& els = d.Elementos();
    const qsizetype n = qsizetype(els.size());
    if (n == 0 || n >= (qsizetype(1) << 30))
        return false;
    // The elements whose start tag the canonical text writes with a namespace declaration: the
    // root, the parts of the document under it and those of the note (infNFe, its supplement and
    // signature), each written as its own canonical text.
    int nfe = d.Nome(0) == "NFe" ? 0 : -1;
    for (int c = els[0].primeiroFilho; nfe < 0 && c >= 0; c = els[size_t(c)].proximo)
        if (d.Nome(c) == "NFe")
            nfe = c;
    if (nfe < 0)
        return false;

    const NomesGlobais& G = Globais();
    FGlobais = G.nomes.Quantos();
    FOutrasGrafias.clear();
    FOutrasGrafiasNome.clear();
    FOutrosNomes.clear();
    FPresente.assign(size_t(FGlobais), 0);
    FPrimeiraGrafia.assign(size_t(FGlobais), -1);
    FVarias.assign(size_t(FGlobais), 0);
    FPresentes.clear();
    FEl.resize(size_t(n));
    FGrafia.resize(size_t(n));
    // The door's walk numbered the elements it found in the layout; the others are looked up.
    const bool numerado = d.Numeracao() == &G.nomes;
    for (qsizetype e = 0; e < n; ++e) {
        const vorq::TDocumentoPlano::Elemento& el = els[size_t(e)];
        int grafia = numerado ? el.id : -1;
        int nome;
        if (grafia < 0)
            grafia = G.nomes.Numero(d.Bytes().data() + el.nome, el.tamNome);
        if (grafia >= 0) {
            nome = G.semCaixa[size_t(grafia)];
        } else {
            const auto [g, s] = NumerarOutro(QByteArrayView(d.Bytes().data() + el.nome, el.tamNome));
            grafia = g;
            nome = s;
        }
        if (!FPresente[size_t(nome)]) {
            FPresente[size_t(nome)] = 1;
            FPrimeiraGrafia[size_t(nome)] = grafia;
            FPresentes.push_back(nome);
        } else if (FPrimeiraGrafia[size_t(nome)] != grafia) {
            FVarias[size_t(nome)] = 1; // another spelling: its groups told apart by their spelling
        }
        FGrafia[size_t(e)] = grafia;
        const bool parte = e == 0 || el.pai == 0 || el.pai == nfe;
        uchar outros = el.primeiroFilho >= 0 ? 1 : 0;
        if (!outros) {
            const char* p = d.Bytes().data() + el.fimAbertura;
            for (qsizetype i = 0, t = el.iniFechamento - el.fimAbertura; i < t; ++i)
                outros |= kForaDoLiteral.tabela[uchar(p[i])];
        }
        FEl[size_t(e)] = {qint32(nome), qint32(n), el.fimAbertura, el.iniFechamento - el.fimAbertura,
                          !parte && el.atributos == 0 && els[size_t(el.pai)].ns == el.ns, outros == 0};
        if (e > 0) // after the parent's, which comes first
            FEl[size_t(e)].ultimo = el.proximo >= 0 ? el.proximo : FEl[size_t(el.pai)].ultimo;
    }

    // Elements by name, in document order.
    vorq::TLeitorIndexado::AgruparPorNome(FEl, FPresente.size(), FInicioNome, FPorNome, FCursor);
    FCursor.assign(FInicioNome.begin(), FInicioNome.end() - 1);
    // No element inside one of the same name: the scans would pair their tags otherwise.
    for (size_t k = 1; k < FPorNome.size(); ++k) {
        const qint32 a = FPorNome[k - 1], b = FPorNome[k];
        if (FEl[size_t(a)].nome == FEl[size_t(b)].nome && b < FEl[size_t(a)].ultimo)
            return false;
    }
    return true;
}

// The spelling numbered grafia: the layout's or this document's own.
QByteArrayView IndicePlano::Grafia(int grafia) const
{
    return grafia < FGlobais ? Globais().nomes.Nome(grafia) : FOutrasGrafias[size_t(grafia - FGlobais)];
}

bool IndicePlano::MontarItens()
{
    // The items LerDet cuts between the first "<det nItem=" and the first tag of a name starting
    // with "total": each must be one element written "<det nItem="N">", N as a number is written.
    int idDet = IdDoTexto(u"det", 3);
    if (idDet >= 0 && FVarias[size_t(idDet)])
        return false; // items among elements of another spelling: the scans cut them
    if (idDet >= 0 && Grafia(FPrimeiraGrafia[size_t(idDet)]) != "det")
        idDet = -1;
    qint32 B = -1;
    for (const qint32 id : FPresentes)
        if (Grafia(FPrimeiraGrafia[size_t(id)]).startsWith("total")
            && (B < 0 || FPorNome[size_t(FInicioNome[size_t(id)])] < B))
            B = FPorNome[size_t(FInicioNome[size_t(id)])];
    if (idDet < 0 || B < 0 || FPorNome[size_t(FInicioNome[size_t(idDet)])] >= B)
        return true; // no items read
    const vorq::TDocumentoPlano& d = *FPlanoLido;
    const auto& els = d.Elementos();
    QByteArray valor;
    for (qint32 k = FInicioNome[size_t(idDet)]; k < FInicioNome[size_t(idDet) + 1] && FPorNome[size_t(k)] < B; ++k) {
        const int e = FPorNome[size_t(k)];
        const vorq::TDocumentoPlano::Elemento& el = els[size_t(e)];
        if (FEl[size_t(e)].ultimo > B || el.pai <= 0 || els[size_t(el.pai)].ns != el.ns || el.atributos != 1
            || !d.Atributo(e, "nItem", valor))
            return false;
        // N as a number is written: digits without a leading zero, within an int
        const bool digitos = !valor.isEmpty() && valor.size() <= 9 && (valor[0] != '0' || valor.size() == 1)
                             && std::all_of(valor.cbegin(), valor.cend(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digitos)
            return false;
        FItens.push_back(e);
    }
    return true;
}

bool IndicePlano::CaixaMantemPosicoes() const
{
    // (the door's reading says whether any character is outside ASCII)
    if (!FPlanoLido->TemNaoAscii())
        return true;
    // Characters outside ASCII, as the canonical text holds them (UTF-8 checked by the door).
    const uchar* p = reinterpret_cast<const uchar*>(FCanonico.constData());
    const qsizetype n = FCanonico.size();
    qsizetype i = 0;
    constexpr qsizetype kBloco = 64;
    while (i < n) {
        if (i + kBloco <= n) {
            uchar todos = 0; // (a plain loop, which the compiler vectorises)
            for (qsizetype k = 0; k < kBloco; ++k)
                todos |= p[i + k];
            if (todos < 0x80) {
                i += kBloco;
                continue;
            }
        }
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const int bytes = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (bytes == 4 || i + bytes > n)
            return false; // a pair of UTF-16 units: the scans would not keep positions
        char32_t cp = bytes == 2 ? c & 0x1F : c & 0x0F;
        for (int k = 1; k < bytes; ++k)
            cp = (cp << 6) | (p[i + k] & 0x3F);
        if (!vorq::TLeitorIndexado::MaiusculaMantemPosicoes(char16_t(cp)))
            return false;
        i += bytes;
    }
    return true;
}

IndicePlano::TGrupo IndicePlano::Extrai(int nivel, int id, QStringView tag, int item)
{
    vorq::TLeitorIndexado::ExigirNivel(nivel);
    FGrupo = kNenhum;
    const TGrupo pai = FNivel[nivel - 1];
    if (pai == kNenhum || id < 0)
        return kNenhum;
    const auto escrito = [&tag](QByteArrayView nome) {
        if (nome.size() != tag.size())
            return false;
        for (qsizetype i = 0; i < nome.size(); ++i)
            if (unidade(nome[i]) != tag[i].unicode())
                return false;
        return true;
    };
    if (FVarias[size_t(id)]) {
        // The item-th element written exactly as tag, among those of every spelling.
        const int de = pai == kTexto ? 0 : pai;
        const int ate = pai == kTexto ? int(FEl.size()) : FEl[size_t(pai)].ultimo;
        const qint32* fim = FPorNome.data() + FInicioNome[size_t(id) + 1];
        int achados = 0;
        for (const qint32* it = Primeiro(id, de); it != fim && *it < ate; ++it)
            if (escrito(Grafia(FGrafia[size_t(*it)])) && ++achados == qMax(item, 1)) {
                FNivel[nivel] = FGrupo = *it;
                return FGrupo;
            }
        return kNenhum;
    }
    if (!escrito(Grafia(FPrimeiraGrafia[size_t(id)])))
        return kNenhum; // written in another case: the scan compares exactly
    item = qMax(item, 1);
    const int de = pai == kTexto ? 0 : pai;
    const int ate = pai == kTexto ? int(FEl.size()) : FEl[size_t(pai)].ultimo;
    const qint32* fim = FPorNome.data() + FInicioNome[size_t(id) + 1];
    const qint32* it = Primeiro(id, de);
    if (fim - it < item || it[item - 1] >= ate)
        return kNenhum;
    FNivel[nivel] = FGrupo = it[item - 1];
    return FGrupo;
}

QStringView IndicePlano::ConteudoLongo(int e)
{
    const vorq::TDocumentoPlano::Elemento& el = FPlanoLido->Elementos()[size_t(e)];
    const char* p = FPlanoLido->Bytes().data() + el.fimAbertura;
    qsizetype n = el.iniFechamento - el.fimAbertura;
    // Mostly plain text, which the canonical text holds as it was read; anything else (child
    // elements, references, '>', CR) as the canonical text writes it.
    bool literal = true;
    uchar todos = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        literal = literal && c != '<' && c != '&' && c != '>' && c != '\r';
        todos |= uchar(c);
    }
    if (!literal) {
        FBytes.resize(0);
        FPlanoLido->ConteudoCanonico(e, FBytes);
        p = FBytes.constData();
        n = FBytes.size();
        todos = 0;
        for (qsizetype i = 0; i < n; ++i)
            todos |= uchar(p[i]);
    }
    if (todos < 0x80) {
        FValor.resize(n);
        char16_t* o = reinterpret_cast<char16_t*>(FValor.data());
        for (qsizetype i = 0; i < n; ++i)
            o[i] = char16_t(uchar(p[i]));
    } else {
        FValor = QString::fromUtf8(p, n);
    }
    return vorq::TLeitorIndexado::ConteudoDeCampo(FValor);
}

QString IndicePlano::Atributo(const QString& atributo)
{
    // The text's way searches the group's text. An element's is its canonical text written on its
    // own, which may differ from the document's only by a namespace declaration on its start tag:
    // no attribute the reader asks for.
    if (FGrupo == kNenhum)
        return QString();
    if (FGrupo == kTexto)
        return vorq::TLeitor::AtributoEm(QByteArrayView(FCanonico), atributo);
    FBytes.resize(0);
    FPlanoLido->Canonico(FGrupo, -1, FBytes);
    return vorq::TLeitor::AtributoEm(QByteArrayView(FBytes), atributo);
}

QString IndicePlano::CNPJCPF()
{
    QString r = vorq::TLeitorIndexado::ValorStr(Campo(Id(QStringLiteral("CNPJ"))));
    if (r.trimmed().isEmpty())
        r = vorq::TLeitorIndexado::ValorStr(Campo(Id(QStringLiteral("CPF"))));
    return r;
}

} // namespace nfer

namespace {
// The note's Id and layout version, from infNFe's attributes as atributo(name) finds them.
template <class F>
void LerIdEVersao(TNFe& nfe, F atributo)
{
    nfe.infNFe.ID = atributo(QStringLiteral("Id="));
    if (zel::texto::SomenteDigitos(nfe.infNFe.ID).isEmpty())
        throw EVorqDFeException(QStringLiteral("Não encontrei o atributo: Id"));
    const QString versao = atributo(QStringLiteral("versao="));
    QString v = versao.trimmed();
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double nVersao = v.toDouble(&ok);
    if (v.isEmpty() || !ok || nVersao == -1)
        throw EVorqDFeException(QStringLiteral("Não encontrei o atributo: versao"));
    nfe.infNFe.SetVersao(nVersao);
}
} // namespace

TNFeR::TNFeR(TNFe& owner) : FNFe(owner), FLeitor(std::make_unique<vorq::TLeitor>()) {}
TNFeR::~TNFeR()
{
    vorq::TLeitorIndexado::Devolver(std::move(FIndice));
    if (FPlano && FPlano->Soltar())
        vorq::TGuardadosDaLinha<IndicePlano>::Guardar(FPlano);
}

bool TNFeR::LerXml()
{
    vorq::TLeitor& L = *FLeitor;
    // Comments and processing instructions are not part of the note (nor of what its signature
    // covers), and no tag is read inside CDATA: every search below, the reader's and this
    // file's own, works on the text without them. A text the index takes holds none of them
    // (see TLeitorIndexado): it is read as it is, without a pass to look for them.
    bool indexado = false;
    if (!SomentePorTexto) {
        if (!FIndice)
            FIndice = vorq::TLeitorIndexado::Emprestar();
        indexado = FIndice->Montar(L.Arquivo);
    }
    if (indexado) {
        L.ArquivoParaLeitura();
    } else {
        const QString bruto = L.Arquivo;
        L.LimparArquivo();
        if (!SomentePorTexto && !(L.Arquivo.constData() == bruto.constData() && L.Arquivo.size() == bruto.size()))
            indexado = FIndice->Montar(L.Arquivo);
    }
    const QChar aspas = L.Arquivo.contains(QLatin1String("versao=\"")) ? QLatin1Char('"') : QLatin1Char('\'');
    LerIdEVersao(FNFe, [&L](const QString& atributo) {
        L.Grupo = L.Arquivo;
        return L.rAtributo(atributo, QStringLiteral("infNFe")).toString();
    });

    const QString texto = L.Arquivo;
    // The index stands for the text scans only when it answers them exactly: a text with forms
    // it does not take (see TLeitorIndexado), or items LerDet would cut otherwise, is scanned.
    FLidoPeloIndice = indexado && ItensNoIndice(texto, aspas);
    if (FLidoPeloIndice) {
        LeitorIndice R{*FIndice};
        LerCorpo(R, texto, aspas);
    } else {
        LeitorTexto R{L};
        LerCorpo(R, texto, aspas);
    }
    return true;
}

bool TNFeR::LerPlano(const vorq::TDocumentoPlano& plano, const QByteArray& canonico)
{
    if (!FPlano) // one read with before, its buffers and names kept
        FPlano = vorq::TGuardadosDaLinha<IndicePlano>::Tirar();
    if (!FPlano->Montar(plano, canonico))
        return false;
    LerIdEVersao(FNFe, [&canonico](const QString& atributo) {
        return vorq::TLeitor::AtributoEm(QByteArrayView(canonico), atributo, QStringLiteral("infNFe"));
    });
    LeitorPlano R{*FPlano};
    LerCorpo(R, QString(), QLatin1Char('"')); // the items are the index's own
    return true;
}

template <class R>
void TNFeR::LerCorpo(R& L, const QString& texto, QChar aspas)
{
    LerIde(L);
    LerEmit(L);
    LerAvulsa(L);
    LerDest(L);
    LerLocais(L);
    LerAutXML(L);
    LerDet(L, texto, aspas);
    LerTotal(L);
    LerTransp(L);
    LerCobr(L);
    LerPag(L);
    LerInfAdic(L);
    LerExportaCompraCana(L);
    LerAssinaturaSuplProt(L);
}

template <class R>
void TNFeR::LerIde(R& L)
{
    if (!L.Extrai(1, QStringLiteral("ide")))
        return;
    TIde& ide = FNFe.Ide;
    const double ver = FNFe.infNFe.Versao() + 1e-6;
    ide.cUF = I(L, QStringLiteral("cUF"));
    ide.cNF = I(L, QStringLiteral("cNF"));
    if (ide.cNF == 0)
        ide.cNF = -2;
    ide.natOp = S(L, QStringLiteral("natOp"));
    ide.indPag = C(L, QStringLiteral("indPag"), StrParaIndicadorPagamento);
    ide.modelo = I(L, QStringLiteral("mod"));
    ide.serie = I(L, QStringLiteral("serie"));
    ide.nNF = I(L, QStringLiteral("nNF"));
    if (ver >= 3.00) {
        ide.dEmi = DH(L, QStringLiteral("dhEmi"));
        ide.dSaiEnt = DH(L, QStringLiteral("dhSaiEnt"));
    } else {
        ide.dEmi = Dt(L, QStringLiteral("dEmi"));
        ide.dSaiEnt = Dt(L, QStringLiteral("dSaiEnt"));
        ide.hSaiEnt = H(L, QStringLiteral("hSaiEnt"));
    }
    ide.tpNF = C(L, QStringLiteral("tpNF"), StrParaTipoNFe);
    if (ver >= 3.00)
        ide.idDest = C(L, QStringLiteral("idDest"), StrParaDestinoOperacao);
    ide.cMunFG = I(L, QStringLiteral("cMunFG"));
    ide.tpImp = C(L, QStringLiteral("tpImp"), StrParaTipoImpressao);
    ide.tpEmis = C(L, QStringLiteral("tpEmis"), StrParaTipoEmissao);
    ide.cDV = I(L, QStringLiteral("cDV"));
    ide.tpAmb = C(L, QStringLiteral("tpAmb"), StrParaTipoAmbiente);
    ide.finNFe = C(L, QStringLiteral("finNFe"), StrParaFinalidadeNFe);
    if (ver >= 3.00) {
        ide.indFinal = C(L, QStringLiteral("indFinal"), StrParaConsumidorFinal);
        ide.indPres = C(L, QStringLiteral("indPres"), StrParaPresencaComprador);
    }
    ide.procEmi = C(L, QStringLiteral("procEmi"), StrParaProcessoEmissao);
    ide.verProc = S(L, QStringLiteral("verProc"));
    ide.dhCont = DH(L, QStringLiteral("dhCont"));
    ide.xJust = S(L, QStringLiteral("xJust"));

    ide.NFref.Clear();
    for (int i = 1; L.Extrai(2, QStringLiteral("NFref"), i); ++i) {
        TNFrefCollectionItem& r = ide.NFref.Add();
        r.refNFe = E(L, QStringLiteral("refNFe"));
        r.refCTe = E(L, QStringLiteral("refCTe"));
        const auto grupoRef = L.Grupo();
        if (L.Extrai(3, QStringLiteral("refNF"))) {
            r.RefNF.cUF = I(L, QStringLiteral("cUF"));
            r.RefNF.AAMM = E(L, QStringLiteral("AAMM"));
            r.RefNF.CNPJ = E(L, QStringLiteral("CNPJ"));
            r.RefNF.modelo = I(L, QStringLiteral("mod"));
            r.RefNF.serie = I(L, QStringLiteral("serie"));
            r.RefNF.nNF = I(L, QStringLiteral("nNF"));
        }
        L.SetGrupo(grupoRef);
        if (L.Extrai(3, QStringLiteral("refNFP"))) {
            r.RefNFP.cUF = I(L, QStringLiteral("cUF"));
            r.RefNFP.AAMM = E(L, QStringLiteral("AAMM"));
            r.RefNFP.CNPJCPF = L.CNPJCPF();
            r.RefNFP.IE = E(L, QStringLiteral("IE"));
            r.RefNFP.modelo = QString::number(I(L, QStringLiteral("mod")));
            r.RefNFP.serie = I(L, QStringLiteral("serie"));
            r.RefNFP.nNF = I(L, QStringLiteral("nNF"));
        }
        L.SetGrupo(grupoRef);
        r.RefECF.modelo = C(L, QStringLiteral("mod"), StrParaECFModRef);
        r.RefECF.nECF = S(L, QStringLiteral("nECF"));
        r.RefECF.nCOO = S(L, QStringLiteral("nCOO"));
    }
}

namespace {
template <class R>
void LerEndereco(R& L, TEndereco& a)
{
    a.xLgr = S(L, QStringLiteral("xLgr"));
    a.nro = S(L, QStringLiteral("nro"));
    a.xCpl = S(L, QStringLiteral("xCpl"));
    a.xBairro = S(L, QStringLiteral("xBairro"));
    a.cMun = I(L, QStringLiteral("cMun"));
    a.xMun = S(L, QStringLiteral("xMun"));
    a.UF = S(L, QStringLiteral("UF"));
    a.CEP = I(L, QStringLiteral("CEP"));
    a.cPais = I(L, QStringLiteral("cPais"));
    if (a.cPais == 0)
        a.cPais = 1058;
    a.xPais = S(L, QStringLiteral("xPais"));
    if (a.xPais.isEmpty())
        a.xPais = QStringLiteral("BRASIL");
    a.fone = S(L, QStringLiteral("fone"));
}
} // namespace

template <class R>
void TNFeR::LerEmit(R& L)
{
    if (!L.Extrai(1, QStringLiteral("emit")))
        return;
    TEmit& e = FNFe.Emit;
    e.CNPJCPF = L.CNPJCPF();
    e.xNome = S(L, QStringLiteral("xNome"));
    e.xFant = S(L, QStringLiteral("xFant"));
    e.IE = S(L, QStringLiteral("IE"));
    e.IEST = S(L, QStringLiteral("IEST"));
    e.IM = S(L, QStringLiteral("IM"));
    e.CNAE = S(L, QStringLiteral("CNAE"));
    e.CRT = C(L, QStringLiteral("CRT"), StrParaCRT);
    if (L.Extrai(2, QStringLiteral("enderEmit")))
        LerEndereco(L, e.EnderEmit);
}

template <class R>
void TNFeR::LerAvulsa(R& L)
{
    if (!L.Extrai(1, QStringLiteral("avulsa")))
        return;
    TAvulsa& a = FNFe.Avulsa;
    a.CNPJ = S(L, QStringLiteral("CNPJ"));
    a.xOrgao = S(L, QStringLiteral("xOrgao"));
    a.matr = S(L, QStringLiteral("matr"));
    a.xAgente = S(L, QStringLiteral("xAgente"));
    a.fone = S(L, QStringLiteral("fone"));
    a.UF = S(L, QStringLiteral("UF"));
    a.nDAR = S(L, QStringLiteral("nDAR"));
    a.dEmi = Dt(L, QStringLiteral("dEmi"));
    a.vDAR = D(L, QStringLiteral("vDAR"));
    a.repEmi = S(L, QStringLiteral("repEmi"));
    a.dPag = Dt(L, QStringLiteral("dPag"));
}

template <class R>
void TNFeR::LerDest(R& L)
{
    TDest& d = FNFe.Dest;
    if (!L.Extrai(1, QStringLiteral("dest"))) {
        d.indIEDest = inNaoContribuinte;
        return;
    }
    const double ver = FNFe.infNFe.Versao() + 1e-6;
    d.CNPJCPF = L.CNPJCPF();
    if (ver >= 3.00)
        d.idEstrangeiro = S(L, QStringLiteral("idEstrangeiro"));
    d.xNome = S(L, QStringLiteral("xNome"));
    if (ver >= 3.00)
        d.indIEDest = C(L, QStringLiteral("indIEDest"), StrParaIndIEDest);
    d.IE = S(L, QStringLiteral("IE"));
    d.ISUF = S(L, QStringLiteral("ISUF"));
    if (ver >= 3.00)
        d.IM = S(L, QStringLiteral("IM"));
    d.Email = S(L, QStringLiteral("email"));
    if (L.Extrai(2, QStringLiteral("enderDest")))
        LerEndereco(L, d.EnderDest);
}

template <class R>
void TNFeR::LerLocais(R& L)
{
    auto local = [&L](const QString& tag, TLocal& r) {
        if (!L.Extrai(1, tag))
            return;
        r.CNPJCPF = L.CNPJCPF();
        r.xLgr = S(L, QStringLiteral("xLgr"));
        r.nro = S(L, QStringLiteral("nro"));
        r.xCpl = S(L, QStringLiteral("xCpl"));
        r.xBairro = S(L, QStringLiteral("xBairro"));
        r.cMun = I(L, QStringLiteral("cMun"));
        r.xMun = S(L, QStringLiteral("xMun"));
        r.UF = S(L, QStringLiteral("UF"));
    };
    local(QStringLiteral("retirada"), FNFe.Retirada);
    local(QStringLiteral("entrega"), FNFe.Entrega);
}

template <class R>
void TNFeR::LerAutXML(R& L)
{
    FNFe.autXML.Clear();
    for (int i = 1; L.Extrai(1, QStringLiteral("autXML"), i); ++i)
        FNFe.autXML.Add().CNPJCPF = L.CNPJCPF();
}

template <class R>
void TNFeR::LerTotal(R& L)
{
    if (!L.Extrai(1, QStringLiteral("total")))
        return;
    if (L.Extrai(2, QStringLiteral("ICMSTot"))) {
        TICMSTot& t = FNFe.Total.ICMSTot;
        t.vBC = D(L, QStringLiteral("vBC"));
        t.vICMS = D(L, QStringLiteral("vICMS"));
        t.vICMSDeson = D(L, QStringLiteral("vICMSDeson"));
        t.vFCPUFDest = D(L, QStringLiteral("vFCPUFDest"));
        t.vICMSUFDest = D(L, QStringLiteral("vICMSUFDest"));
        t.vICMSUFRemet = D(L, QStringLiteral("vICMSUFRemet"));
        t.vFCP = D(L, QStringLiteral("vFCP"));
        t.vBCST = D(L, QStringLiteral("vBCST"));
        t.vST = D(L, QStringLiteral("vST"));
        t.vFCPST = D(L, QStringLiteral("vFCPST"));
        t.vFCPSTRet = D(L, QStringLiteral("vFCPSTRet"));
        t.vProd = D(L, QStringLiteral("vProd"));
        t.vFrete = D(L, QStringLiteral("vFrete"));
        t.vSeg = D(L, QStringLiteral("vSeg"));
        t.vDesc = D(L, QStringLiteral("vDesc"));
        t.vII = D(L, QStringLiteral("vII"));
        t.vIPI = D(L, QStringLiteral("vIPI"));
        t.vIPIDevol = D(L, QStringLiteral("vIPIDevol"));
        t.vPIS = D(L, QStringLiteral("vPIS"));
        t.vCOFINS = D(L, QStringLiteral("vCOFINS"));
        t.vOutro = D(L, QStringLiteral("vOutro"));
        t.vNF = D(L, QStringLiteral("vNF"));
        t.vTotTrib = D(L, QStringLiteral("vTotTrib"));
        // The monophase fuel totals (layout of 2023).
        LerDecimais(L, {
            {"qBCMono", &t.qBCMono},
            {"vICMSMono", &t.vICMSMono},
            {"qBCMonoReten", &t.qBCMonoReten},
            {"vICMSMonoReten", &t.vICMSMonoReten},
            {"qBCMonoRet", &t.qBCMonoRet},
            {"vICMSMonoRet", &t.vICMSMonoRet},
        });
    }
    if (L.Extrai(2, QStringLiteral("ISSQNtot"))) {
        TISSQNtot& s = FNFe.Total.ISSQNtot;
        s.vServ = D(L, QStringLiteral("vServ"));
        s.vBC = D(L, QStringLiteral("vBC"));
        s.vISS = D(L, QStringLiteral("vISS"));
        s.vPIS = D(L, QStringLiteral("vPIS"));
        s.vCOFINS = D(L, QStringLiteral("vCOFINS"));
        if (FNFe.infNFe.Versao() + 1e-6 >= 3.00) {
            s.dCompet = Dt(L, QStringLiteral("dCompet"));
            s.vDeducao = D(L, QStringLiteral("vDeducao"));
            s.vOutro = D(L, QStringLiteral("vOutro"));
            s.vDescIncond = D(L, QStringLiteral("vDescIncond"));
            s.vDescCond = D(L, QStringLiteral("vDescCond"));
            s.vISSRet = D(L, QStringLiteral("vISSRet"));
            s.cRegTrib = C(L, QStringLiteral("cRegTrib"), StrParaRegTribISSQN);
        }
    }
    if (L.Extrai(2, QStringLiteral("retTrib"))) {
        TretTrib& r = FNFe.Total.retTrib;
        r.vRetPIS = D(L, QStringLiteral("vRetPIS"));
        r.vRetCOFINS = D(L, QStringLiteral("vRetCOFINS"));
        r.vRetCSLL = D(L, QStringLiteral("vRetCSLL"));
        r.vBCIRRF = D(L, QStringLiteral("vBCIRRF"));
        r.vIRRF = D(L, QStringLiteral("vIRRF"));
        r.vBCRetPrev = D(L, QStringLiteral("vBCRetPrev"));
        r.vRetPrev = D(L, QStringLiteral("vRetPrev"));
    }
}

template <class R>
void TNFeR::LerTransp(R& L)
{
    if (!L.Extrai(1, QStringLiteral("transp")))
        return;
    TTransp& t = FNFe.Transp;
    t.modFrete = C(L, QStringLiteral("modFrete"), StrParaModalidadeFrete);
    t.vagao = S(L, QStringLiteral("vagao"));
    t.balsa = S(L, QStringLiteral("balsa"));
    if (L.Extrai(2, QStringLiteral("transporta"))) {
        TTransporta& tr = t.Transporta;
        tr.CNPJCPF = L.CNPJCPF();
        tr.xNome = S(L, QStringLiteral("xNome"));
        tr.IE = S(L, QStringLiteral("IE"));
        tr.xEnder = S(L, QStringLiteral("xEnder"));
        tr.xMun = S(L, QStringLiteral("xMun"));
        tr.UF = S(L, QStringLiteral("UF"));
    }
    if (L.Extrai(2, QStringLiteral("retTransp"))) {
        TretTransp& r = t.retTransp;
        r.vServ = D(L, QStringLiteral("vServ"));
        r.vBCRet = D(L, QStringLiteral("vBCRet"));
        r.pICMSRet = D(L, QStringLiteral("pICMSRet"));
        r.vICMSRet = D(L, QStringLiteral("vICMSRet"));
        r.CFOP = E(L, QStringLiteral("CFOP"));
        r.cMunFG = InteiroObrigatorio(S(L, QStringLiteral("cMunFG")), QStringLiteral("cMunFG"));
    }
    if (L.Extrai(2, QStringLiteral("veicTransp"))) {
        t.veicTransp.placa = S(L, QStringLiteral("placa"));
        t.veicTransp.UF = S(L, QStringLiteral("UF"));
        t.veicTransp.RNTC = S(L, QStringLiteral("RNTC"));
    }
    t.Reboque.Clear();
    for (int i = 1; L.Extrai(2, QStringLiteral("reboque"), i); ++i) {
        TreboqueCollectionItem& r = t.Reboque.Add();
        r.placa = S(L, QStringLiteral("placa"));
        r.UF = S(L, QStringLiteral("UF"));
        r.RNTC = S(L, QStringLiteral("RNTC"));
    }
    t.Vol.Clear();
    for (int i = 1; L.Extrai(2, QStringLiteral("vol"), i); ++i) {
        TVolCollectionItem& v = t.Vol.Add();
        v.qVol = I(L, QStringLiteral("qVol"));
        v.esp = S(L, QStringLiteral("esp"));
        v.marca = S(L, QStringLiteral("marca"));
        v.nVol = S(L, QStringLiteral("nVol"));
        v.pesoL = D(L, QStringLiteral("pesoL"));
        v.pesoB = D(L, QStringLiteral("pesoB"));
        for (int j = 1; L.Extrai(3, QStringLiteral("lacres"), j); ++j)
            v.Lacres.Add().nLacre = S(L, QStringLiteral("nLacre"));
    }
}

template <class R>
void TNFeR::LerCobr(R& L)
{
    if (!L.Extrai(1, QStringLiteral("cobr")))
        return;
    TCobr& c = FNFe.Cobr;
    if (L.Extrai(1, QStringLiteral("fat"))) {
        c.Fat.nFat = S(L, QStringLiteral("nFat"));
        c.Fat.vOrig = D(L, QStringLiteral("vOrig"));
        c.Fat.vDesc = D(L, QStringLiteral("vDesc"));
        c.Fat.vLiq = D(L, QStringLiteral("vLiq"));
    }
    c.Dup.Clear();
    for (int i = 1; L.Extrai(1, QStringLiteral("dup"), i); ++i) {
        TDupCollectionItem& d = c.Dup.Add();
        d.nDup = S(L, QStringLiteral("nDup"));
        d.dVenc = Dt(L, QStringLiteral("dVenc"));
        d.vDup = D(L, QStringLiteral("vDup"));
    }
}

template <class R>
void TNFeR::LerPag(R& L)
{
    const double ver = FNFe.infNFe.Versao() + 1e-6;
    if (ver < 3.00)
        return;
    TpagCollection& pag = FNFe.pag;
    pag.Clear();
    QString tagItem = QStringLiteral("pag");
    if (ver >= 4.00) {
        if (L.Extrai(1, QStringLiteral("pag")))
            pag.vTroco = D(L, QStringLiteral("vTroco"));
        tagItem = QStringLiteral("detPag");
    }
    for (int i = 1; L.Extrai(1, tagItem, i); ++i) {
        TpagCollectionItem& p = pag.Add();
        p.tPag = C(L, QStringLiteral("tPag"), StrParaFormaPagamento);
        p.vPag = D(L, QStringLiteral("vPag"));
        if (L.Extrai(2, QStringLiteral("card"))) {
            p.tpIntegra = C(L, QStringLiteral("tpIntegra"), StrParaTpIntegra);
            p.CNPJ = S(L, QStringLiteral("CNPJ"));
            p.tBand = C(L, QStringLiteral("tBand"), StrParaBandeiraCartao);
            p.cAut = S(L, QStringLiteral("cAut"));
        }
    }
}

template <class R>
void TNFeR::LerInfAdic(R& L)
{
    if (!L.Extrai(1, QStringLiteral("infAdic")))
        return;
    TInfAdic& a = FNFe.InfAdic;
    a.infAdFisco = S(L, QStringLiteral("infAdFisco"));
    a.infCpl = S(L, QStringLiteral("infCpl"));
    auto obs = [&L](const QString& tag, TobsContCollection& lista) {
        lista.Clear();
        for (int i = 1; L.Extrai(2, tag, i); ++i) {
            TobsCollectionItem& o = lista.Add();
            o.xCampo = L.Atributo(QStringLiteral("xCampo="));
            o.xTexto = S(L, QStringLiteral("xTexto"));
        }
    };
    obs(QStringLiteral("obsCont"), a.obsCont);
    obs(QStringLiteral("obsFisco"), a.obsFisco);
    a.procRef.Clear();
    for (int i = 1; L.Extrai(2, QStringLiteral("procRef"), i); ++i) {
        TprocRefCollectionItem& p = a.procRef.Add();
        p.nProc = S(L, QStringLiteral("nProc"));
        p.indProc = C(L, QStringLiteral("indProc"), StrParaIndicadorProcesso);
    }
}

template <class R>
void TNFeR::LerExportaCompraCana(R& L)
{
    if (L.Extrai(1, QStringLiteral("exporta"))) {
        TExporta& e = FNFe.exporta;
        e.UFembarq = S(L, QStringLiteral("UFEmbarq"));
        e.xLocEmbarq = S(L, QStringLiteral("xLocEmbarq"));
        e.UFSaidaPais = S(L, QStringLiteral("UFSaidaPais"));
        e.xLocExporta = S(L, QStringLiteral("xLocExporta"));
        e.xLocDespacho = S(L, QStringLiteral("xLocDespacho"));
    }
    if (L.Extrai(1, QStringLiteral("compra"))) {
        FNFe.compra.xNEmp = S(L, QStringLiteral("xNEmp"));
        FNFe.compra.xPed = S(L, QStringLiteral("xPed"));
        FNFe.compra.xCont = S(L, QStringLiteral("xCont"));
    }
    if (L.Extrai(1, QStringLiteral("cana"))) {
        TCana& c = FNFe.cana;
        c.safra = S(L, QStringLiteral("safra"));
        c.ref = S(L, QStringLiteral("ref"));
        c.qTotMes = D(L, QStringLiteral("qTotMes"));
        c.qTotAnt = D(L, QStringLiteral("qTotAnt"));
        c.qTotGer = D(L, QStringLiteral("qTotGer"));
        c.vFor = D(L, QStringLiteral("vFor"));
        c.vTotDed = D(L, QStringLiteral("vTotDed"));
        c.vLiqFor = D(L, QStringLiteral("vLiqFor"));
        c.fordia.Clear();
        for (int i = 1; L.Extrai(2, QStringLiteral("forDia"), i); ++i) {
            TForDiaCollectionItem& f = c.fordia.Add();
            f.dia = InteiroObrigatorio(L.Atributo(QStringLiteral("dia=")), QStringLiteral("forDia dia"));
            f.qtde = D(L, QStringLiteral("qtde"));
        }
        L.Extrai(1, QStringLiteral("cana"));
        c.deduc.Clear();
        for (int i = 1; L.Extrai(2, QStringLiteral("deduc"), i); ++i) {
            TDeducCollectionItem& d = c.deduc.Add();
            d.xDed = S(L, QStringLiteral("xDed"));
            d.vDed = D(L, QStringLiteral("vDed"));
        }
    }
}

template <class R>
void TNFeR::LerAssinaturaSuplProt(R& L)
{
    L.GrupoDoArquivo();
    TNFeSignature& s = FNFe.signature;
    s.URI = L.Atributo(QStringLiteral("Reference URI="));
    s.DigestValue = S(L, QStringLiteral("DigestValue"));
    s.SignatureValue = S(L, QStringLiteral("SignatureValue"));
    s.X509Certificate = S(L, QStringLiteral("X509Certificate"));

    if (L.Extrai(1, QStringLiteral("infNFeSupl"))) {
        QString qr = S(L, QStringLiteral("qrCode"));
        const int a = qr.indexOf(QLatin1String("<![CDATA["));
        if (a >= 0)
            qr.remove(a, 9);
        const int b = qr.indexOf(QLatin1String("]]>"));
        if (b >= 0)
            qr.remove(b, 3);
        FNFe.infNFeSupl.qrCode = qr;
        FNFe.infNFeSupl.urlChave = S(L, QStringLiteral("urlChave"));
    }
    if (L.Extrai(1, QStringLiteral("protNFe"))) {
        TProcNFe& p = FNFe.procNFe;
        p.tpAmb = C(L, QStringLiteral("tpAmb"), StrParaTipoAmbiente);
        p.verAplic = S(L, QStringLiteral("verAplic"));
        p.chNFe = S(L, QStringLiteral("chNFe"));
        p.dhRecbto = DH(L, QStringLiteral("dhRecbto"));
        p.nProt = S(L, QStringLiteral("nProt"));
        p.digVal = S(L, QStringLiteral("digVal"));
        p.cStat = I(L, QStringLiteral("cStat"));
        p.xMotivo = S(L, QStringLiteral("xMotivo"));
    }
}
