/*
 * Fills the tax columns of an invoice item from its product, either from the product's own columns
 * or from the tax rule it points to. ImportarNFIProduto chooses the source, Fonte reads it by
 * prefixed column name, Copia holds the copy rules of each tax, and DestinoItem hides whether a
 * dataset or a parameter map is written. FontesTributacao supplies the company's settings and the
 * lookups, optionally remembering answers for one note. Order matters within the copy: the
 * situation code is written before the ICMS rate that depends on it, and the CFOP before the stock
 * flag.
 */
#include "fiscal/item_padrao.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QHash>
#include <QSqlRecord>
#include <QStringList>

#include <map>
#include <memory>
#include <stdexcept>

namespace zel::fiscal {

QVariant DestinoDataSet::LerValorCampo(const QString& coluna) const
{
    return ds_.field(coluna).value();
}

void DestinoDataSet::DefinirValorCampo(const QString& coluna, const QVariant& valor)
{
    ds_.field(coluna).setValue(valor);
}

namespace {

// The key of the map that names this column, whatever its case.
QString chaveDe(const QVariantMap& m, const QString& coluna)
{
    // The exact name is tried first as the cheap case; the scan is for keys in another case. If
    // keys differ only by case, the first in map order wins. A null string means that no key
    // matches.
    if (m.contains(coluna))
        return coluna;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        if (it.key().compare(coluna, Qt::CaseInsensitive) == 0)
            return it.key();
    return {};
}

bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }
// Also true for an empty text, which a nullable text column may hold; a 0 is not empty.
bool vazio(const QVariant& v) { return nulo(v) || v.toString().isEmpty(); }
// For rates, where 0 counts as not filled in: the item then keeps what it has. Text that is no
// number reads as 0 and is skipped too.
bool positivo(const QVariant& v) { return !nulo(v) && v.toDouble() > 0; }

// A source row read by column name; a missing column is an error (the product row must offer
// every column the copy reads), except in a row that is absent as a whole.
class Fonte {
public:
    // Keeps a pointer to the row, so the map must outlive this object. A null pointer stands for
    // the absent row.
    Fonte(const QVariantMap* linha, QString prefixo, QString origem)
        : linha_(linha), prefixo_(std::move(prefixo)), origem_(std::move(origem))
    {
        // Upper-case names lead to the real keys, so the many reads of one copy need no scan of
        // the map.
        if (linha_)
            for (auto it = linha_->cbegin(); it != linha_->cend(); ++it)
                chaves_.insert(it.key().toUpper(), it.key());
    }
    bool existe() const { return linha_ != nullptr; }
    // The prefix completes the name: with "PTR_S_", asking for "IPI_CST" reads PTR_S_IPI_CST. This
    // lets one copy routine serve product, rule and state rows.
    QVariant operator()(const QString& sufixo) const
    {
        if (!linha_)
            return {};
        const QString nome = prefixo_ + sufixo;
        const auto k = chaves_.constFind(nome.toUpper());
        // The prefixed name and the origin go into the message, which tells a column missing from
        // the product from one missing in a rule table.
        if (k == chaves_.cend())
            throw std::runtime_error(QStringLiteral("Campo %1 não encontrado em %2.")
                                         .arg(nome, origem_).toStdString());
        return linha_->value(*k);
    }

private:
    const QVariantMap* linha_;
    QString prefixo_, origem_;
    QHash<QString, QString> chaves_;
};

// The state of a single import. It holds references to the product, the item and the sources, so
// it must not outlive the call that builds it.
struct Copia {
    const QVariantMap& produto;
    DestinoItem& destino;
    TTipoNotaFiscal tipo;
    QString ufDestino;
    int destinoOperacao, consumidorFinal, indicadorIE;
    const FontesTributacao& f;

    bool saida() const { return tipo == TTipoNotaFiscal::tnfSaida; }
    // Whether the item's CST (normal regimes) or CSOSN (Simples Nacional) charges ICMS of its own;
    // an item without its code yet takes the rule's rate as before.
    bool icmsProprio() const
    {
        // A CRT other than 2 or 3 is judged by its CSOSN.
        const bool normal = f.CRT == 2 || f.CRT == 3;
        // Read from the item and not from the source row, so it sees the code just written, the
        // replaced CSOSN included, or an older one the row did not overwrite.
        const QString c = destino.LerValorCampo(normal ? QStringLiteral("NFI_ICMS_CST") : QStringLiteral("NFI_ICMS_CSOSN"))
                              .toString();
        static const QStringList semCst = {"30", "40", "41", "50", "60"};
        static const QStringList semCsosn = {"101", "102", "103", "201", "202", "203", "300", "400", "500"};
        // An unlisted code counts as charging: "00", "20" and "900" keep the rate, and so does an
        // empty code.
        return !(normal ? semCst : semCsosn).contains(c);
    }
    void set(const char* coluna, const QVariant& v) { destino.DefinirValorCampo(QString::fromLatin1(coluna), v); }

    // These columns are copied even when null, so an empty source blanks what the item held. The
    // kind becomes 0, calculation by percentage.
    void ipi(const Fonte& x)
    {
        set("NFI_IPI_FRETE", x("IPI_FRETE"));
        set("NFI_IPI_CLENQ", x("IPI_CLENQ"));
        set("NFI_IPI_CNPJPROD", x("IPI_CNPJPROD"));
        set("NFI_IPI_CSELO", x("IPI_CSELO"));
        set("NFI_IPI_QSELO", x("IPI_QSELO"));
        set("NFI_IPI_CENQ", x("IPI_CENQ"));
        set("NFI_IPI_CST", x("IPI_CST"));
        set("NFI_IPI_TIPO_CALCULO", 0);
        // The same four codes for which CalcularImpostosItemPedido calculates IPI. For another
        // code the item's rate is left alone.
        const QString cst = x("IPI_CST").toString();
        if (cst == QLatin1StringView("00") || cst == QLatin1StringView("49") || cst == QLatin1StringView("50")
            || cst == QLatin1StringView("99"))
            set("NFI_IPI_PIPI", x("IPI_PIPI"));
    }

    // ICMS group from a state row (linhaEstado: TIC_/TTT_) or from the product's own columns.
    void icms(const Fonte& x, bool linhaEstado, bool linhaDaRegra)
    {
        // Decides which rate of a state row applies: the internal one inside the company's state,
        // the interstate one outside it.
        const bool interna = ufDestino == f.EmpresaUF;
        // linhaEstado is tested first because only state rows are asked for CFO_ID; a product
        // without such a column would raise the missing column error. The CFOP found here replaces
        // the product's.
        if (linhaEstado && !nulo(x("CFO_ID")))
            set("NFI_CFOP", x("CFO_ID"));
        // An absent origin is written as 0, as the integer field reads it.
        set("NFI_ICMS_ORIG", x.existe() && !nulo(x("ICMS_ORIG")) ? x("ICMS_ORIG") : QVariant(0));
        // From here on an unfilled source column leaves the item's value in place instead of
        // blanking it.
        if (!vazio(x("ICMS_CST")))
            set("NFI_ICMS_CST", x("ICMS_CST"));
        if (!nulo(x("ICMS_MODBC")))
            set("NFI_ICMS_MODBC", x("ICMS_MODBC"));
        if (positivo(x("ICMS_PREDBC")))
            set("NFI_ICMS_PREDBC", x("ICMS_PREDBC"));
        // Only chosen here. Whether it is written waits until the situation codes are on the item.
        // For a company in SP, a sale to SP takes ICMS_PICMS and one to RJ takes
        // ICMS_PINTERESTADUAL.
        const QVariant aliquota = linhaEstado ? (interna ? x("ICMS_PICMS") : x("ICMS_PINTERESTADUAL"))
                                              : x("ICMS_PICMS");
        if (!nulo(x("ICMS_MOTDESICMS")))
            set("NFI_ICMS_MOTDESICMS", x("ICMS_MOTDESICMS"));
        if (!nulo(x("ICMS_MODBCST")))
            set("NFI_ICMS_MODBCST", x("ICMS_MODBCST"));
        // The name built in the QByteArray lives until the end of the set call, which is as long
        // as the pointer is needed.
        for (const char* s : {"ICMS_PMVAST", "ICMS_PREDBCST", "ICMS_PICMSST"})
            if (positivo(x(QString::fromLatin1(s))))
                set(QByteArray("NFI_").append(s).constData(), x(QString::fromLatin1(s)));
        if (!vazio(x("ICMS_IPI_INCLUSO")))
            set("NFI_ICMS_IPI_INCLUSO", x("ICMS_IPI_INCLUSO"));

        // The source's own code, kept apart because the item may receive "102" in its place; the
        // auxiliary rate below still looks at this one.
        const QString csosn = x("ICMS_CSOSN").toString();
        // A final consumer who is no taxpayer gives no Simples Nacional credit.
        const bool trocarCSOSN = saida() && linhaDaRegra && consumidorFinal == 1 && indicadorIE == 9
                                 && csosn == QLatin1StringView("101");
        // With the replacement the credit rate is not copied either, as "102" carries no credit.
        if (trocarCSOSN) {
            set("NFI_ICMS_CSOSN", QStringLiteral("102"));
        } else {
            if (!vazio(x("ICMS_CSOSN")))
                set("NFI_ICMS_CSOSN", x("ICMS_CSOSN"));
            if (positivo(x("ICMS_PCREDSN")))
                set("NFI_ICMS_PCREDSN", x("ICMS_PCREDSN"));
        }
        // The rule's rate belongs to the item only where its situation charges ICMS of its own;
        // elsewhere a rate beside no base would be booked as if the operation were taxed.
        if (!icmsProprio())
            set("NFI_ICMS_PICMS", QVariant());
        else if (positivo(aliquota))
            set("NFI_ICMS_PICMS", aliquota);
        // The rate stays available to the substitution formula where the own rate was blanked: CST
        // "30" with a rate of 18 ends with NFI_ICMS_PICMS null and NFI_ICMS_PICMSAUXILIAR 18.
        if (linhaEstado && positivo(aliquota)
            && (x("ICMS_CST").toString() == QLatin1StringView("30") || csosn == QLatin1StringView("201")))
            set("NFI_ICMS_PICMSAUXILIAR", aliquota);

        // Sharing rates are filled only for an outgoing interstate operation to a final consumer
        // who is no taxpayer. The two lookups give 0 when the caller supplied none.
        if (saida() && ufDestino != f.EmpresaUF && destinoOperacao == 2 && consumidorFinal == 1
            && indicadorIE == 9) {
            if (!nulo(x("ICMS_PFCP")))
                set("NFI_ICMS_DIFAL_PFCPUFDEST", x("ICMS_PFCP"));
            if (!nulo(x("ICMS_PALIQUOTA_DESTINO")))
                set("NFI_ICMS_DIFAL_PICMSUFDEST", x("ICMS_PALIQUOTA_DESTINO"));
            set("NFI_ICMS_DIFAL_PICMSINTER",
                f.AliquotaInterestadual ? f.AliquotaInterestadual(f.EmpresaUF, ufDestino) : 0.0);
            set("NFI_ICMS_DIFAL_PICMSINTERPART",
                f.PercentualPartilhaDestino ? f.PercentualPartilhaDestino(QDate::currentDate().year()) : 0.0);
        }
    }

    void issqn(const Fonte& x)
    {
        set("NFI_ISSQN_VALIQ", x("ISSQN_VALIQ"));
        // These are copied whenever they are not null, so a 0 passes; the two texts in the next
        // loop must also be non-empty. The rate above is copied in any case.
        for (const char* s : {"ISSQN_CMUNFG", "ISSQN_INDISS", "ISSQN_CMUN", "ISSQN_CPAIS",
                              "ISSQN_INDINCENTIVO", "ISSQN_CSERVICO"})
            if (!nulo(x(QString::fromLatin1(s))))
                set(QByteArray("NFI_").append(s).constData(), x(QString::fromLatin1(s)));
        for (const char* s : {"ISSQN_CLISTSERV", "ISSQN_NPROCESSO"})
            if (!vazio(x(QString::fromLatin1(s))))
                set(QByteArray("NFI_").append(s).constData(), x(QString::fromLatin1(s)));
        if (!nulo(x("ISSQN_CSITTRIB")))
            set("NFI_ISSQN_CSITTRIB", x("ISSQN_CSITTRIB"));
    }

    // The codes are copied even when null, while a rate has to be positive to replace the item's.
    void pisCofins(const Fonte& x)
    {
        set("NFI_PIS_CST", x("PIS_CST"));
        set("NFI_COFINS_CST", x("COFINS_CST"));
        // All four start as percentage calculations. The tax calculation turns the kind to 1 for
        // CST "03" and ignores a substitution of kind 0 without a rate.
        for (const char* c : {"NFI_PIS_TIPO_CALCULO", "NFI_PISST_TIPO_CALCULO", "NFI_COFINS_TIPO_CALCULO",
                              "NFI_COFINSST_TIPO_CALCULO"})
            set(c, 0);
        for (const char* s : {"PIS_PPIS", "PISST_PPIS", "COFINS_PCOFINS", "COFINSST_PCOFINS"})
            if (positivo(x(QString::fromLatin1(s))))
                set(QByteArray("NFI_").append(s).constData(), x(QString::fromLatin1(s)));
    }
};

// A null id and an id of 0 both convert to 0, so the flag tells them apart; the rule choice
// depends on it.
int inteiro(const QVariant& v, bool* existe)
{
    *existe = !nulo(v);
    return v.toInt();
}

} // namespace

QVariant DestinoParametros::LerValorCampo(const QString& coluna) const
{
    // An unknown column gives a null key and so an invalid QVariant, which the callers treat as
    // null.
    return v_.value(chaveDe(v_, coluna));
}

void DestinoParametros::DefinirValorCampo(const QString& coluna, const QVariant& valor)
{
    // Reusing the existing key avoids a second entry: with "nfi_cfop" present, writing "NFI_CFOP"
    // changes that entry.
    const QString k = chaveDe(v_, coluna);
    v_.insert(k.isEmpty() ? coluna : k, valor);
}

void ImportarNFIProduto(const QVariantMap& DsProduto, DestinoItem& DsNFI, TTipoNotaFiscal TipoNotaFiscal,
                        const QString& UFDestinatario, int DestinoOperacao, int ConsumidorFinal,
                        int IdentificadorIEDestinatario, bool PreencherValorPadrao,
                        const FontesTributacao& fontes)
{
    Copia c{DsProduto, DsNFI, TipoNotaFiscal, UFDestinatario, DestinoOperacao, ConsumidorFinal,
            IdentificadorIEDestinatario, fontes};
    // Without a prefix, for columns named in full. The tax groups get prefixed sources of their
    // own.
    const Fonte produto(&DsProduto, QString(), QStringLiteral("produto"));
    const bool saida = c.saida();

    // Basic columns, always.
    c.set("NFI_NCM", produto("PTR_NCM"));
    c.set("NFI_TIPO_ITEM", produto("PTR_TIPO_ITEM"));
    c.set("NFI_UTRIB", produto("uni_medida"));
    c.set("NFI_UCOM", produto("uni_medida"));
    // The price is filled on request only, so a caller that already set one does not lose it.
    if (PreencherValorPadrao) {
        c.set("NFI_VUNCOM", produto("valor_proposto"));
        c.set("NFI_VUNTRIB", produto("valor_proposto"));
    }
    c.set("NFI_CRT", fontes.CRT);
    c.set("NFI_TIPO_TRIBUTACAO", produto("PTR_TIPO_TRIBUTACAO"));
    c.set("NFI_CEST", produto("cod_cest"));
    // The product's CFOP is the starting value; a state row or a service rule may replace it
    // further down.
    const QVariant cfop = produto(saida ? QStringLiteral("PTR_CFOP_SAIDA") : QStringLiteral("PTR_CFOP_ENTRADA"));
    if (!nulo(cfop))
        c.set("NFI_CFOP", cfop);

    // An empty setting counts as "S", the product's own columns. Any other value goes through the
    // tax rule.
    const QString tipo = fontes.TipoTributacao.isEmpty() ? QStringLiteral("S") : fontes.TipoTributacao;
    if (tipo == QLatin1StringView("S")) {
        // The direction chooses the set of columns: PTR_S_ for outgoing notes, PTR_E_ for incoming
        // ones.
        const Fonte p(&DsProduto, saida ? QStringLiteral("PTR_S_") : QStringLiteral("PTR_E_"),
                      QStringLiteral("produto"));
        c.ipi(p);
        const QVariant kind = produto("PTR_TIPO_TRIBUTACAO");
        // The null test is needed because a null kind would convert to 0 and pass for ICMS.
        // Without a kind, only IPI, PIS and COFINS are copied.
        if (!nulo(kind) && kind.toInt() == 0) {
            // The product's own columns: no auxiliary rate, no CSOSN replacement.
            c.icms(p, false, false);
        } else if (!nulo(kind) && kind.toInt() == 1) {
            c.issqn(p);
        }
        c.pisCofins(p);
    } else {
        bool temRegra = false;
        const int regra = inteiro(produto(saida ? QStringLiteral("PTR_TRT_ID_SAIDA") : QStringLiteral("PTR_TRT_ID_ENTRADA")),
                                  &temRegra);
        // A product without a rule keeps the basic columns and gets no tax group at all.
        if (temRegra) {
            // A lookup that was not supplied acts like a row that was not found.
            const std::optional<QVariantMap> r = fontes.Tributacao ? fontes.Tributacao(regra) : std::nullopt;
            const std::optional<QVariantMap> s =
                fontes.TributacaoICMSUF ? fontes.TributacaoICMSUF(regra, UFDestinatario) : std::nullopt;
            bool temCust = false;
            const int cust = inteiro(produto(saida ? QStringLiteral("PTR_TCI_ID_SAIDA") : QStringLiteral("PTR_TCI_ID_ENTRADA")),
                                     &temCust);
            // The second table is asked only when the product names an entry in it, which spares a
            // query for the others.
            const std::optional<QVariantMap> t = temCust && fontes.TributacaoCustICMSUF
                                                     ? fontes.TributacaoCustICMSUF(cust, UFDestinatario)
                                                     : std::nullopt;
            // An absent rule row reads as nulls, column by column.
            const Fonte regraFonte(r ? &*r : nullptr, QStringLiteral("TRT_"), QStringLiteral("TRIBUTACAO"));
            // When the rule row is absent, this and the PIS/COFINS copy still run and blank the
            // codes they copy. The kind then reads as null, so neither ICMS nor ISSQN is copied.
            c.ipi(regraFonte);
            const QVariant kind = regraFonte("TIPO_TRIBUTACAO");
            if (!nulo(kind) && kind.toInt() == 0) {
                if (saida) {
                    // On outgoing notes a positive id binds the item to the TTT_ row: if that row
                    // is missing, the ICMS copy runs on an absent source and does not fall back to
                    // the TIC_ row. A null id or 0 uses the TIC_ row.
                    if (temCust && cust > 0)
                        c.icms(Fonte(t ? &*t : nullptr, QStringLiteral("TTT_"), QStringLiteral("TRIBUTACAO_CUST_ICMS_UF")),
                               true, false);
                    else if (s)
                        c.icms(Fonte(&*s, QStringLiteral("TIC_"), QStringLiteral("TRIBUTACAO_ICMS_UF")), true, true);
                } else {
                    // On incoming notes the presence of the id decides, 0 included, and a missing
                    // row copies no ICMS columns.
                    if (!temCust && s)
                        c.icms(Fonte(&*s, QStringLiteral("TIC_"), QStringLiteral("TRIBUTACAO_ICMS_UF")), true, true);
                    else if (temCust && t)
                        c.icms(Fonte(&*t, QStringLiteral("TTT_"), QStringLiteral("TRIBUTACAO_CUST_ICMS_UF")), true, false);
                }
            } else if (!nulo(kind) && kind.toInt() == 1) {
                if (!nulo(regraFonte("CFOP")))
                    c.set("NFI_CFOP", regraFonte("CFOP"));
                c.issqn(regraFonte);
            }
            c.pisCofins(regraFonte);
        }
    }

    // Stock flag: "S" unless both the product and the CFOP say otherwise.
    DsNFI.DefinirValorCampo(QStringLiteral("NFI_ATUALIZAR_ESTOQUE"), QStringLiteral("S"));
    // Read back from the item, since the product, the state row or the rule may have set it, or
    // the caller before this call. Without a CFOP the flag stays "S".
    const QVariant cfopItem = DsNFI.LerValorCampo(QStringLiteral("NFI_CFOP"));
    if (!nulo(cfopItem)) {
        // NFI_PRD_ID is not set by this routine, so it has to be on the item before the call.
        const QString prd = fontes.ProdutoAtualizarEstoque
                                ? fontes.ProdutoAtualizarEstoque(DsNFI.LerValorCampo(QStringLiteral("NFI_PRD_ID")))
                                : QStringLiteral("S");
        const QString cf = fontes.CFOPAtualizarEstoque ? fontes.CFOPAtualizarEstoque(cfopItem) : QStringLiteral("S");
        // Both answers must be exactly "S"; an empty flag therefore gives "N".
        DsNFI.DefinirValorCampo(QStringLiteral("NFI_ATUALIZAR_ESTOQUE"),
                                prd == QLatin1StringView("S") && cf == QLatin1StringView("S") ? QStringLiteral("S")
                                                                                              : QStringLiteral("N"));
    }
}

namespace {

// A copy of the query's current row under the names the driver reports, so it stays valid once the
// query is gone.
QVariantMap registro(const db::Query& q)
{
    QVariantMap m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i), q.value(i));
    return m;
}

// Only the first row is read, which suits lookups by key; no row gives nullopt.
std::optional<QVariantMap> linha(const QString& sql, const QVariantMap& p)
{
    db::Query q(sql);
    q.bindAll(p);
    q.exec();
    if (!q.next())
        return std::nullopt;
    return registro(q);
}

// The answer remembered under chave, read the first time it is asked for.
template <class R, class F>
R lembrado(std::map<QString, R>& memoria, const QString& chave, F&& ler)
{
    // An absent row is remembered like any other answer and not asked for again. If ler throws,
    // nothing is stored and the next call tries once more.
    auto it = memoria.find(chave);
    if (it == memoria.end())
        it = memoria.emplace(chave, ler()).first;
    return it->second;
}

} // namespace

// Joins the lookups with the company's state, CRT and tax type as they stand now; each call reads
// these settings through the data module again.
FontesTributacao FontesTributacao::DoBanco()
{
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    FontesTributacao f = Consultas();
    f.EmpresaUF = dm.GetEmpresaUF();
    f.CRT = dm.GetCRT();
    f.TipoTributacao = dm.GetParametroTributacaoTipoTributacao();
    return f;
}

FontesTributacao FontesTributacao::Consultas()
{
    // The fiscal data module's lookups: a row lookup hands back an open dataset, read here into a
    // map (absent when it has no row).
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    // Takes ownership of the dataset, which is released on return, after its first row has been
    // copied. A null pointer and an empty dataset both give nullopt.
    const auto mapa = [](std::unique_ptr<db::DataSet> ds) -> std::optional<QVariantMap> {
        if (!ds || ds->recordCount() == 0)
            return std::nullopt;
        ds->first();
        QVariantMap m;
        for (int i = 0; i < ds->fieldCount(); ++i)
            m.insert(ds->fieldAt(i).name(), ds->fieldAt(i).value());
        return m;
    };
    FontesTributacao f;
    // The closures hold the data module by reference, so it must live as long as these sources or
    // a copy of them.
    f.Tributacao = [&dm, mapa](int id) { return mapa(dm.GetTributacao(id)); };
    f.TributacaoICMSUF = [&dm, mapa](int id, const QString& uf) { return mapa(dm.GetTributacaoICMSUF(id, uf)); };
    f.TributacaoCustICMSUF = [&dm, mapa](int id, const QString& uf) {
        return mapa(dm.GetTributacaoCustICMSUF(id, uf));
    };
    f.AliquotaInterestadual = [&dm](const QString& o, const QString& d) { return dm.GetAliquotaInterestadual(o, d); };
    f.PercentualPartilhaDestino = [&dm](int ano) { return dm.GetPercentualPartilhaDestino(ano); };
    f.ProdutoAtualizarEstoque = [&dm](const QVariant& id) { return dm.GetProdutoAtualizarEstoque(id.toInt()); };
    f.CFOPAtualizarEstoque = [&dm](const QVariant& cfop) { return dm.GetCFOPAtualizarEstoque(cfop.toInt()); };
    return f;
}

FontesTributacao FontesTributacao::DoBancoParaUmaNota(const QHash<int, QVariantMap>& produtos)
{
    return ParaUmaNota(DoBanco(), produtos);
}

// For a caller that already knows the company's values: only the lookups are built here, without
// reading the settings.
FontesTributacao FontesTributacao::DoBancoParaUmaNota(const QHash<int, QVariantMap>& produtos, const QString& EmpresaUF,
                                                      int CRT, const QString& TipoTributacao)
{
    FontesTributacao f = Consultas();
    f.EmpresaUF = EmpresaUF;
    f.CRT = CRT;
    f.TipoTributacao = TipoTributacao;
    return ParaUmaNota(std::move(f), produtos);
}

// Wraps each lookup so that a repeated question within one note is answered from memory. Later
// changes in the database are not seen, so the result should not be kept beyond the note. Every
// lookup must be set on entry: a wrapper around an empty one would no longer read as absent.
FontesTributacao FontesTributacao::ParaUmaNota(FontesTributacao f, const QHash<int, QVariantMap>& produtos)
{
    using Linha = std::optional<QVariantMap>;
    // Shared pointers because the sources may be copied: the copies then use one memory, which
    // lives as long as the last of them.
    auto regras = std::make_shared<std::map<QString, Linha>>();
    auto estados = std::make_shared<std::map<QString, Linha>>();
    auto estadosCust = std::make_shared<std::map<QString, Linha>>();
    auto taxas = std::make_shared<std::map<QString, double>>();
    auto estoque = std::make_shared<std::map<QString, QString>>();
    // The initialiser copies the old function before the assignment replaces it; otherwise the
    // wrapper would call itself.
    f.Tributacao = [ler = f.Tributacao, regras](int id) {
        return lembrado(*regras, QString::number(id), [&] { return ler(id); });
    };
    // The key joins both arguments, as in "12/SP", since one rule has a row for each state.
    f.TributacaoICMSUF = [ler = f.TributacaoICMSUF, estados](int id, const QString& uf) {
        return lembrado(*estados, QString::number(id) + QLatin1Char('/') + uf, [&] { return ler(id, uf); });
    };
    f.TributacaoCustICMSUF = [ler = f.TributacaoCustICMSUF, estadosCust](int id, const QString& uf) {
        return lembrado(*estadosCust, QString::number(id) + QLatin1Char('/') + uf, [&] { return ler(id, uf); });
    };
    // State pairs and years share one map of numbers; the prefixes "UF/" and "ano/" keep their
    // keys apart.
    f.AliquotaInterestadual = [ler = f.AliquotaInterestadual, taxas](const QString& o, const QString& d) {
        return lembrado(*taxas, QStringLiteral("UF/") + o + QLatin1Char('/') + d, [&] { return ler(o, d); });
    };
    f.PercentualPartilhaDestino = [ler = f.PercentualPartilhaDestino, taxas](int ano) {
        return lembrado(*taxas, QStringLiteral("ano/") + QString::number(ano), [&] { return ler(ano); });
    };
    // The flags of the products' own CFOPs came with their rows: known before the first item.
    for (const QVariantMap& p : produtos)
        for (const auto& [coluna, flag] : {std::pair{"PTR_CFOP_SAIDA", "zel_estoque_cfop_saida"},
                                           std::pair{"PTR_CFOP_ENTRADA", "zel_estoque_cfop_entrada"}}) {
            const auto lido = p.constFind(QLatin1String(flag));
            const QVariant cfop = p.value(chaveDe(p, QLatin1String(coluna)));
            // Product rows read without the two extra columns have nothing to offer here; their
            // CFOPs are looked up when first asked for.
            if (lido == p.cend() || nulo(cfop))
                continue;
            // As GetCFOPAtualizarEstoque answers: "S" without a row, the flag as stored with one.
            estoque->emplace(QStringLiteral("CFOP/") + QString::number(cfop.toInt()),
                             lido->isNull() ? QStringLiteral("S") : lido->toString());
        }
    // The key must be built exactly as in the preload above, or the flags already known would be
    // read again.
    f.CFOPAtualizarEstoque = [ler = f.CFOPAtualizarEstoque, estoque](const QVariant& cfop) {
        return lembrado(*estoque, QStringLiteral("CFOP/") + QString::number(cfop.toInt()), [&] { return ler(cfop); });
    };
    // The products are captured by value, so the returned pointer stays valid after the caller's
    // hash is gone. A product outside the note is looked up once and remembered.
    f.ProdutoAtualizarEstoque = [ler = f.ProdutoAtualizarEstoque, estoque, produtos](const QVariant& id) {
        const auto p = produtos.constFind(id.toInt());
        if (p != produtos.cend())
            return AtualizarEstoqueDoProduto(&*p);
        return lembrado(*estoque, QStringLiteral("produto/") + QString::number(id.toInt()), [&] { return ler(id); });
    };
    return f;
}

// A single row without the CFOP flag columns, so it suits the plain import; nullopt when the
// product does not exist.
std::optional<QVariantMap> LerProdutoTributacao(int idProduto)
{
    return linha(QStringLiteral("SELECT * FROM materia_prima WHERE id = :id"), {{QStringLiteral("id"), idProduto}});
}

// Returns a piece of a SELECT list, where m must be the alias that the query gives to
// materia_prima. LIMIT 1 keeps each subquery to one value, as a second row would make the
// statement fail.
QString ColunasProdutoTributacao(const QString& m)
{
    // With the stock flags of the product's own CFOPs, so the note's items need no reading of them;
    // IFNULL'd so that a missing NF_CFOP row (NULL) tells from a row without a flag ('').
    return QStringLiteral("%1.*, "
                          "(SELECT IFNULL(c.ATUALIZAR_ESTOQUE, '') FROM NF_CFOP c WHERE c.CODIGO = %1.PTR_CFOP_SAIDA "
                          "LIMIT 1) AS zel_estoque_cfop_saida, "
                          "(SELECT IFNULL(c.ATUALIZAR_ESTOQUE, '') FROM NF_CFOP c WHERE c.CODIGO = %1.PTR_CFOP_ENTRADA "
                          "LIMIT 1) AS zel_estoque_cfop_entrada")
        .arg(m);
}

QHash<int, QVariantMap> LerProdutosTributacao(const QList<int>& idsProduto)
{
    QHash<int, QVariantMap> produtos;
    // An empty list must not reach the SQL, as "IN ()" is a syntax error in MySQL.
    if (idsProduto.isEmpty())
        return produtos;
    QVariantMap params;
    // MarcadoresLista fills params while the statement is being built, so the binding has to come
    // after this line.
    db::Query q(QStringLiteral("SELECT %1 FROM materia_prima m WHERE m.id IN (%2)")
                    .arg(ColunasProdutoTributacao(QStringLiteral("m")),
                         db::MarcadoresLista(QStringLiteral("p"), idsProduto, params)));
    q.bindAll(params);
    q.exec();
    while (q.next()) {
        QVariantMap m = registro(q);
        // Keyed by product id, so repeated ids in the request give one entry and an unknown id is
        // simply missing from the result.
        produtos.insert(q.value(QStringLiteral("id")).toInt(), std::move(m));
    }
    return produtos;
}

// No row answers "S". A row whose flag is null or missing answers an empty text, which the import
// turns into "N".
QString AtualizarEstoqueDoProduto(const QVariantMap* produto)
{
    if (!produto)
        return QStringLiteral("S");
    const QString chave = chaveDe(*produto, QStringLiteral("f_movimenta_estoque"));
    return produto->value(chave).toString();
}

// The short form for a single item: it builds new sources on each call and remembers nothing
// between calls. For a note with many items, build one DoBancoParaUmaNota and pass it to the other
// overload.
void ImportarNFIProduto(const QVariantMap& DsProduto, DestinoItem& DsNFI, TTipoNotaFiscal TipoNotaFiscal,
                        const QString& UFDestinatario, int DestinoOperacao, int ConsumidorFinal,
                        int IdentificadorIEDestinatario, bool PreencherValorPadrao)
{
    ImportarNFIProduto(DsProduto, DsNFI, TipoNotaFiscal, UFDestinatario, DestinoOperacao, ConsumidorFinal,
                       IdentificadorIEDestinatario, PreencherValorPadrao, FontesTributacao::DoBanco());
}

} // namespace zel::fiscal
