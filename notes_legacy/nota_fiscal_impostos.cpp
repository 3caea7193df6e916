/*
 * Works out the ICMS, ICMS substitution, IPI, PIS and COFINS of one note item from the tax
 * registrations, and checks and moves product stock. The free functions resolve single rates
 * through small lookups by product and state, several of them falling back from the most specific
 * rule to the most general. TImpostosItem feeds them from ctx, with substitute answers while no
 * party is chosen, and writes the results into the current item row without posting it. Its base,
 * reducaoValor and reducaoTexto are overwritten by every calcula_base1_icms, which therefore has
 * to run before calcula_valor1_icms.
 */
#include "notes_legacy/nota_fiscal_impostos.h"

#include "app/core/regras_consulta.h"
#include "app/core/sistema_global.h"
#include "notes_legacy/dm_nf_20.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "stock/dm_estoque.h"

#include <QDate>

using namespace regras;
using zel::db::Connection;
using zel::db::DataSet;
using zel::db::Query;

namespace nota_fiscal {

namespace {

// These texts are compared as stored in the registrations, so case and accents count: "SIM" or
// "Nao" matches none of them.
const QString kSim = QStringLiteral("Sim");
const QString kNao = QStringLiteral("Não");
const QString kIsento = QStringLiteral("Isento/Não tributado");

double r2(double v) { return TSistema_Global::Arredonda(v, 2); }

// The product's NCM row (through materia_prima.id_ncm).
std::optional<QSqlRecord> ncmDoProduto(int produto)
{
    // The inner join gives no row for an unknown product and for one without an NCM alike, so
    // callers treat both as having no NCM rule.
    return primeira(QStringLiteral("SELECT n.* FROM materia_prima p JOIN nf_ncm n ON n.id = p.id_ncm WHERE p.id = :id"),
                    {{QStringLiteral("id"), produto}});
}

bool produtoExiste(int produto)
{
    return primeira(QStringLiteral("SELECT id FROM materia_prima WHERE id = :id"), {{QStringLiteral("id"), produto}})
        .has_value();
}

std::optional<QSqlRecord> detalhes(const QString& uf)
{
    // Should a state be registered twice, the lowest id wins, which keeps the answer the same from
    // call to call.
    return primeira(QStringLiteral("SELECT * FROM nf_detalhes_trib WHERE uf = :uf ORDER BY id LIMIT 1"),
                    {{QStringLiteral("uf"), uf}});
}

std::optional<QSqlRecord> ncmUf(const QString& uf, const QString& codigo)
{
    // An empty code means that no NCM code was found. Leaving here keeps a state rule whose
    // CLASSIF_FISCAL is blank from matching it.
    if (codigo.isEmpty())
        return std::nullopt;
    return primeira(QStringLiteral("SELECT * FROM nf_ncm_uf WHERE UF = :uf AND CLASSIF_FISCAL = :c ORDER BY id LIMIT 1"),
                    {{QStringLiteral("uf"), uf}, {QStringLiteral("c"), codigo}});
}

QString regraUf(const QString& uf, const QString& contribuinte)
{
    // Only the exact "Sim" selects the party's state; an empty flag counts as a non-contributor
    // and takes the company's.
    return contribuinte == kSim ? uf : UfEmpresa();
}

QString texto(double v) { return QString::number(v, 'g', 15); }

// The per-unit rate of PIS or COFINS of a product; 0 when blank or 0 at 6 places.
double pauta(const QString& imposto, int produto)
{
    // A column name cannot be a bound parameter, so it is picked from two literals. Whatever is
    // not exactly "COFINS" reads the PIS column.
    const QString coluna = imposto == QLatin1String("COFINS") ? QStringLiteral("aliq_cofins_pauta")
                                                              : QStringLiteral("aliq_pis_pauta");
    const auto r = primeira(QStringLiteral("SELECT ") + coluna + QStringLiteral(" AS pauta FROM materia_prima WHERE id = :id"),
                            {{QStringLiteral("id"), produto}});
    if (!r)
        return 0;
    const double v = TSistema_Global::Arredonda(num(*r, QStringLiteral("pauta")), 6);
    return v;
}

double aliquotaEmpresa(const QString& imposto)
{
    const QString coluna = imposto == QLatin1String("COFINS") ? QStringLiteral("perc_cofins_normal")
                                                              : QStringLiteral("perc_pis_normal");
    const auto r = primeira(QStringLiteral("SELECT ") + coluna + QStringLiteral(" AS aliq FROM empresa WHERE id = 1"));
    return r ? num(*r, QStringLiteral("aliq")) : 0.0;
}

// A null or non-numeric field counts as 0 in the calculations.
double valor(const DataSet& d, const char* campo) { return d.value(QLatin1String(campo)).toDouble(); }

// "NAOPRODUTOR" is what TImpostosItem::produtor gives while no party is chosen; it counts like a
// blank registration.
bool produtorRegistrado(const QString& inscricao)
{
    const QString t = inscricao.trimmed();
    return !t.isEmpty() && t != QLatin1String("NAOPRODUTOR");
}

// coluna is joined into the SQL as it stands, so it must remain a literal of the code and never
// come from input.
QString operacao(const QVariant& idOperacao, const char* coluna)
{
    // Without an operation the taxation text is empty. EntrarBaseIcms then keeps the base and
    // SairBaseIpi refuses nothing.
    if (idOperacao.toString().trimmed().isEmpty())
        return {};
    const auto r = primeira(QStringLiteral("SELECT ") + QLatin1String(coluna) +
                                QStringLiteral(" AS t FROM nf_operacao WHERE id = :id"),
                            {{QStringLiteral("id"), idOperacao.toInt()}});
    return r ? txt(*r, QStringLiteral("t")) : QString();
}

} // namespace

// Fills the party's fields of the context and leaves the supplier, the operation's flags and
// tipoFrete as they were.
void CarregarParte(Contexto& ctx, int idCliente)
{
    ctx.idCliente = idCliente;
    const auto r = primeira(QStringLiteral("SELECT consumidor_final, contribuinte_icms, simples_nacional, inscricao_produtor, "
                                           "rg_inscestadual, liminar_sub FROM clientes_fornecedores_colaboradores "
                                           "WHERE id = :id"),
                            {{QStringLiteral("id"), idCliente}});
    if (!r) {
        // An id without a row goes back to 0, because the accessors of TImpostosItem test
        // idCliente > 0 to decide whether a party is chosen.
        ctx.idCliente = 0;
        return;
    }
    ctx.consumidor = txt(*r, QStringLiteral("consumidor_final"));
    ctx.contribuinte = txt(*r, QStringLiteral("contribuinte_icms"));
    ctx.simples = txt(*r, QStringLiteral("simples_nacional"));
    ctx.produtor = txt(*r, QStringLiteral("inscricao_produtor"));
    ctx.inscricao = txt(*r, QStringLiteral("rg_inscestadual"));
    ctx.liminar = txt(*r, QStringLiteral("liminar_sub"));
}

QString UfEmpresa()
{
    const auto r = primeira(QStringLiteral("SELECT es.uf FROM empresa e LEFT JOIN cidades c ON c.id = e.id_cidade "
                                           "LEFT JOIN estados es ON es.id = c.id_estado WHERE e.id = 1"));
    return r ? txt(*r, QStringLiteral("uf")) : QString();
}

QString UfParte(int idCliente)
{
    // Any end_nfe other than 'Endereço 1', null included, falls to the ELSE and uses the second
    // address's city.
    const auto r = primeira(
        QStringLiteral("SELECT e.uf FROM clientes_fornecedores_colaboradores c LEFT JOIN cidades ci ON ci.id = "
                       "CASE WHEN c.end_nfe = 'Endereço 1' THEN c.id_cidade1 ELSE c.id_cidade2 END "
                       "LEFT JOIN estados e ON e.id = ci.id_estado WHERE c.id = :id"),
        {{QStringLiteral("id"), idCliente}});
    return r ? txt(*r, QStringLiteral("uf")) : QString();
}

// Gives the state's rate, or 0 when the product or the state's details are not registered. The two
// unnamed consumption flags have no influence on it.
double verifica_aliquota_icms(const QString& uf, int produto, const QString&, const QString&, const QString& flag_zf,
                              const QString& contribuinte_icms)
{
    if (!produtoExiste(produto))
        return 0;
    const QString empresa = UfEmpresa();
    const QString regra = contribuinte_icms == kSim ? uf : empresa;
    const auto det = detalhes(regra);
    if (!det)
        return 0;
    // The interstate rate applies only when the rule's state differs from the company's. For a
    // company in SP and a party in PR, a contributor gets perc_icms of the PR row, and a
    // non-contributor gets aliq_interna of the SP row.
    double aliquota = regra != empresa ? num(*det, QStringLiteral("perc_icms")) : num(*det, QStringLiteral("aliq_interna"));
    // For the free zone, the state's rule for the product's NCM replaces the rate just found,
    // provided it carries one; otherwise that rate stands.
    if (flag_zf == kSim) {
        const auto n = ncmDoProduto(produto);
        if (const auto nu = ncmUf(regra, n ? txt(*n, QStringLiteral("codigo")) : QString());
            nu && presente(num(*nu, QStringLiteral("aliquota_icms"))))
            aliquota = num(*nu, QStringLiteral("aliquota_icms"));
    }
    return aliquota;
}

// Tries the state's NCM rule (registered producers only), then the NCM itself, then the state's
// incentive. Each step tests the percentage even when the text is wanted, so a "PERC" call and a
// text call with the same arguments answer from the same row.
QString verifica_reducao_icms(const QString& tipo, const QString& uf, int produto, const QString&,
                              const QString& inscricao_produtor, const QString&, const QString& modalidade,
                              const QString& contribuinte_icms)
{
    const bool perc = tipo == QLatin1String("PERC");
    const QString padrao = perc ? QStringLiteral("0") : QString();
    const auto n = ncmDoProduto(produto);
    // An NCM reduces either the base or the value, as red_base_icms says. Asking for the other
    // modality gives no reduction, which keeps one reduction from being applied twice.
    if (!n || txt(*n, QStringLiteral("red_base_icms")) != modalidade)
        return padrao;
    const QString regra = regraUf(uf, contribuinte_icms);
    if (const auto nu = ncmUf(regra, txt(*n, QStringLiteral("codigo")));
        nu && produtorRegistrado(inscricao_produtor) && presente(num(*nu, QStringLiteral("perc_icms"))))
        return perc ? texto(num(*nu, QStringLiteral("perc_icms"))) : txt(*nu, QStringLiteral("trib_icms_red"));
    if (presente(num(*n, QStringLiteral("perc_red_icms"))))
        return perc ? texto(num(*n, QStringLiteral("perc_red_icms"))) : txt(*n, QStringLiteral("trib_icms_red"));
    if (const auto det = detalhes(regra); det && presente(num(*det, QStringLiteral("incentivo_icms"))))
        return perc ? texto(num(*det, QStringLiteral("incentivo_icms"))) : txt(*det, QStringLiteral("trib_icms_red"));
    return padrao;
}

double verifica_aliquota_icms_frete(const QString& uf)
{
    const auto det = detalhes(uf);
    return det ? num(*det, QStringLiteral("icms_frete")) : 0.0;
}

// Substitution needs the product's NCM, the state's details and a state rule for that NCM, with
// both flags at "Sim". If one is lacking the result is 0, which EntrarValorIcms takes as no
// substitution.
double substituicao_tributaria_mva(int produto, const QString& uf, const QString& simples)
{
    const auto n = ncmDoProduto(produto);
    if (!n)
        return 0;
    const auto det = detalhes(uf);
    if (!det)
        return 0;
    const auto nu = ncmUf(uf, txt(*n, QStringLiteral("codigo")));
    if (!nu)
        return 0;
    if (txt(*n, QStringLiteral("sub_tributaria")) != kSim || txt(*det, QStringLiteral("convenio_sub")) != kSim)
        return 0;
    const double margem = num(*det, QStringLiteral("margem_lucro"));
    const double mva = num(*nu, simples == kSim ? QStringLiteral("perc_mva_simples") : QStringLiteral("perc_mva"));
    // The state's margem_lucro stands in only for a rule without an MVA. With a margin of 30, a
    // rule at 40 gives 40 and a blank one gives 30.
    return presente(mva) ? mva : margem;
}

// Gives the state's redu_icms when the NCM is under substitution and the state's convenio_st is
// "Sim"; in the other cases 0.
double substituicao_tributaria_reducao(int produto, const QString& uf)
{
    const auto n = ncmDoProduto(produto);
    const auto det = detalhes(uf);
    if (!n || !det)
        return 0;
    const double reducao = num(*det, QStringLiteral("redu_icms"));
    if (txt(*n, QStringLiteral("sub_tributaria")) == kSim && txt(*det, QStringLiteral("convenio_st")) == kSim &&
        presente(reducao))
        return reducao;
    return 0;
}

// Goes from the most specific rate to the most general: state rule of the NCM, the NCM, then the
// state. With a blank state rule, 18 on the NCM and 17 on the state, the result is 18.
double verifica_aliquota_interna_icms(const QString& uf, int produto)
{
    const auto n = ncmDoProduto(produto);
    if (n) {
        if (const auto nu = ncmUf(uf, txt(*n, QStringLiteral("codigo")));
            nu && presente(num(*nu, QStringLiteral("icms_sub_trib"))))
            return num(*nu, QStringLiteral("icms_sub_trib"));
        if (presente(num(*n, QStringLiteral("icms_sub_trib"))))
            return num(*n, QStringLiteral("icms_sub_trib"));
    }
    if (const auto det = detalhes(uf); det && presente(num(*det, QStringLiteral("aliq_interna"))))
        return num(*det, QStringLiteral("aliq_interna"));
    return 0;
}

double calcula_base_pis_cofins(const QString& imposto, double valor_total, double icms_substituto, double valor_ipi,
                               double valor_pedagio, int item_estoque, const QString& cst_imposto)
{
    // The base, value and rate functions repeat this choice between a per-unit rate and the
    // company's percentage. Give all three the same imposto, product and CST, or their results
    // will not belong together.
    const double unidade = cst_imposto == QLatin1String("03") ? 0.0 : pauta(imposto, item_estoque);
    if (presente(unidade))
        return unidade;
    double b = r2(valor_total - icms_substituto - valor_pedagio);
    const auto p = primeira(QStringLiteral("SELECT flag_cred_ipi, flag_destaque_ipi FROM materia_prima WHERE id = :id"),
                            {{QStringLiteral("id"), item_estoque}});
    // IPI stays in the base only when the product has both flags at "Sim". With a total of 1000,
    // icms_substituto 100, no toll and IPI 50, the base is 900 in that case and 850 otherwise.
    const bool creditaIpi = p && txt(*p, QStringLiteral("flag_cred_ipi")) == kSim &&
                            txt(*p, QStringLiteral("flag_destaque_ipi")) == kSim;
    if (!creditaIpi)
        b = r2(b - valor_ipi);
    return b;
}

// With a per-unit rate of 0.05, a quantity of 100 gives 5.00 and base_imposto is ignored. Without
// one, a base of 1000 at a company rate of 1.65 gives 16.50 and the quantity is ignored.
double calcula_valor_pis_cofins(const QString& imposto, int item_estoque, double base_imposto, double qtde_imposto,
                                const QString& cst_imposto)
{
    const double unidade = cst_imposto == QLatin1String("03") ? 0.0 : pauta(imposto, item_estoque);
    if (presente(unidade))
        return r2(qtde_imposto * unidade);
    return r2(base_imposto * aliquotaEmpresa(imposto) / 100);
}

double retorna_aliquota_pis_cofins(const QString& imposto, int item_estoque, const QString& cst_imposto)
{
    const double unidade = cst_imposto == QLatin1String("03") ? 0.0 : pauta(imposto, item_estoque);
    // A product taxed per unit reports 0, because no percentage entered its value.
    return presente(unidade) ? 0.0 : aliquotaEmpresa(imposto);
}

bool VerificaEstoque(const QString& id_produto, double quantidade)
{
    const TDM_NF_20::EstoqueProduto e = TDM_NF_20::VerificaEstoque(id_produto.toInt());
    // A quantity equal to the stock passes. This is a check alone: it reserves nothing, and
    // BaixaEstoque does not repeat it.
    if (e.estoque >= quantidade)
        return true;
    zel::ui::Dialogs::instance().warning(QStringLiteral("Produto ") + e.nome +
                                         QStringLiteral(" atualmente esta indisponivel para dar baixa no estoque!"));
    return false;
}

bool BaixaEstoque(const QString& id_produto, const QString& tipo, const QString& numero_nota, const QString& id_cliefor,
                  double saida_fisico, double entrada_fisico, double ultimo_preco_compra_db, double)
{
    Connection& c = Connection::shared();
    // The movement type is looked up and the movement recorded on the same connection, inside one
    // unit.
    zel::db::runUnit(c, [&] {
        TMovimentoDocumento m;
        m.id_tipo = Query::scalar(QStringLiteral("SELECT id FROM estoque_tipo WHERE tipo = :tipo AND pri = 's' "
                                                 "ORDER BY id LIMIT 1"),
                                  {{QStringLiteral("tipo"), tipo}}, c)
                        .toInt();
        m.id_produto = id_produto.toInt();
        // The movement is dated today at midnight, without the time of day.
        m.data = QDateTime(QDate::currentDate(), QTime(0, 0));
        // The purchase price goes to both directions; only the physical quantity and the note
        // number depend on tipo.
        m.entrada_uni_financeiro = ultimo_preco_compra_db;
        m.saida_uni_financeiro = ultimo_preco_compra_db;
        m.id_cliente_fornecedor = id_cliefor.toInt();
        // The comparison is exact: any tipo other than "Saida" is recorded as an entry.
        if (tipo == QLatin1String("Saida")) {
            m.saida_fisico = saida_fisico;
            m.nf_saida = numero_nota;
        } else {
            m.entrada_fisico = entrada_fisico;
            m.nf_entrada = numero_nota;
        }
        DM_Estoque().GravarMovimento(m, c);
    });
    return true;
}

// The total is rounded before the discount comes off: 3 x 10.333 = 30.999 becomes 31.00, and a
// discount of 1.00 leaves 30.00. Freight and taxes do not enter valor_total.
void CalculaMercadoria(DataSet& item)
{
    const double total = r2(valor(item, "quantidade") * valor(item, "valor_unitario"));
    const double liquido = r2(total - valor(item, "desconto"));
    item.setValue(QStringLiteral("valor_merc_tot"), total);
    item.setValue(QStringLiteral("valor_merc_liq"), liquido);
    item.setValue(QStringLiteral("valor_total"), liquido);
}

// --- the item calculation -------------------------------------------------------------------

QString TImpostosItem::uf() const { return ctx.idCliente > 0 ? UfParte(ctx.idCliente) : UfEmpresa(); }
// Without a party uf() is the company's state, so the rate lookup ends at the internal rate.
QString TImpostosItem::contribuinte() const { return ctx.idCliente > 0 ? ctx.contribuinte : kSim; }
QString TImpostosItem::produtor() const
{
    // The marker makes verifica_reducao_icms pass over the state's NCM rule, which is meant for
    // registered producers.
    return ctx.idCliente > 0 ? ctx.produtor : QStringLiteral("NAOPRODUTOR");
}
QString TImpostosItem::inscricao() const { return ctx.idCliente > 0 ? ctx.inscricao : ctx.inscricaoFornecedor; }
QString TImpostosItem::zonaFranca() const { return ctx.idCliente > 0 ? ctx.zonaFranca : kNao; }

// Rebuilds the working base from the row and leaves the row unchanged. With a net value of 1000, a
// reduction of 10% and freight of 50, reducaoValor is 100 and base ends at 950.
void TImpostosItem::calcula_base1_icms(const DataSet& item)
{
    // The base starts from the item's net merchandise value.
    base = valor(item, "valor_merc_liq");
    reducaoValor = 0;
    reducaoTexto.clear();
    const int produto = item.value(QStringLiteral("id_produto")).toInt();
    const QString u = uf();
    const double a = verifica_aliquota_icms(u, produto, ctx.consumidor, ctx.idCliente > 0 ? ctx.consumo : kNao,
                                            zonaFranca(), contribuinte());
    const double r = verifica_reducao_icms(QStringLiteral("PERC"), u, produto, ctx.simples, produtor(), inscricao(),
                                           QStringLiteral("Base"), contribuinte())
                         .toDouble();
    reducaoTexto = verifica_reducao_icms(QStringLiteral("BASE"), u, produto, ctx.simples, produtor(), inscricao(),
                                         QStringLiteral("Base"), contribuinte());
    reducaoValor = base * r / 100;
    base -= reducaoValor;
    // Brings the tax into its own base. Without a reduction, 820 at 18% becomes 820 / 0.82 = 1000,
    // of which 18% is the 180 added.
    if (ctx.icmsNaBase && a != 0)
        base = base / ((1 - a / 100) + (r > 0 ? (1 - r / 100) : 0.0));
    // Freight joins last so that neither the reduction nor the division touches it.
    // calcula_valor1_icms relies on this when it takes the freight out again.
    base += valor(item, "frete");
}

// Needs the base left by calcula_base1_icms for the same item. flag_zf comes from the caller here,
// not from zonaFranca().
double TImpostosItem::calcula_valor1_icms(const DataSet& item, const QString& flag_red_icms, const QString&,
                                          const QString& flag_zf)
{
    const int produto = item.value(QStringLiteral("id_produto")).toInt();
    const QString u = uf();
    const double a = verifica_aliquota_icms(u, produto, ctx.consumidor, ctx.consumo, flag_zf, contribuinte());
    const double f = valor(item, "frete");
    // Freight is taxed at its own rate. A base of 950 holding 50 of freight, at 18% and a freight
    // rate of 12%, gives 162 + 6 = 168.
    double v = r2(a * (base - f) / 100) + r2(verifica_aliquota_icms_frete(u) * f / 100);
    if (flag_red_icms != kSim) {
        const auto n = ncmDoProduto(produto);
        const QString modalidade = n && txt(*n, QStringLiteral("red_base_icms")) == QLatin1String("Base")
                                       ? QStringLiteral("Valor")
                                       : QStringLiteral("Base");
        const double p = verifica_reducao_icms(QStringLiteral("PERC"), u, produto, ctx.simples, produtor(), inscricao(),
                                               modalidade, contribuinte())
                             .toDouble();
        v = r2(v - r2(v * p / 100));
    }
    return v;
}

QString TImpostosItem::TributacaoIcms(const QVariant& idOperacao) { return operacao(idOperacao, "cod_trib_icms"); }
QString TImpostosItem::TributacaoIpi(const QVariant& idOperacao) { return operacao(idOperacao, "cod_trib_ipi"); }

void TImpostosItem::EntrarBaseIcms(DataSet& item)
{
    calcula_base1_icms(item);
    double b = base;
    const QString trib = TributacaoIcms(item.value(QStringLiteral("id_operacao")));
    // The base is zeroed when the operation is taxed but the reduction says exempt, or when the
    // operation is exempt or "Outros" and the reduction's text differs. So "Outros" with an empty
    // reduction text gives 0, while "Tributado" with an empty one keeps the base. Only the field
    // is zeroed; the member base keeps its value.
    if ((trib == QLatin1String("Tributado") && reducaoTexto == kIsento) ||
        ((trib == kIsento || trib == QLatin1String("Outros")) && reducaoTexto != trib))
        b = 0;
    item.setValue(QStringLiteral("base_calc_icms"), b);
}

// Takes the rate and base from the row as they stand, typed values included, so both must be
// filled first. It then works out the substitution base from a freshly computed working base.
void TImpostosItem::EntrarValorIcms(DataSet& item)
{
    const double aliquota = valor(item, "alicota_icms");
    const double b = valor(item, "base_calc_icms");
    const double frete = valor(item, "frete");
    double v = 0;
    // Freight gets its own rate only with tipoFrete 0 and a party chosen. Otherwise the item's
    // rate covers the whole base, freight included.
    if (ctx.tipoFrete == 0 && ctx.idCliente > 0) {
        // Only an exact "Não" takes the company's state for the freight rate; an empty flag stays
        // with the party's.
        const QString ufFrete = ctx.contribuinte != kNao ? UfParte(ctx.idCliente) : UfEmpresa();
        v = (b - frete) * aliquota / 100 + verifica_aliquota_icms_frete(ufFrete) * frete / 100;
    } else {
        v = aliquota * b / 100;
    }
    const int produto = item.value(QStringLiteral("id_produto")).toInt();
    const QString u = uf();
    const double p = verifica_reducao_icms(QStringLiteral("PERC"), u, produto, ctx.simples, produtor(), inscricao(),
                                           QStringLiteral("Valor"), contribuinte())
                         .toDouble();
    // Applies the reduction of an NCM whose modality is "Valor": 168 with 10% loses 16.80 and
    // leaves 151.20.
    v = r2(v - r2(p * v / 100));
    item.setValue(QStringLiteral("valor_icms"), v);

    // Cleared first, so that the early exits below do not leave a substitution base from an
    // earlier calculation.
    item.setValue(QStringLiteral("base_calc_icms_st"), 0.0);
    calcula_base1_icms(item);
    const bool isento = [&] {
        if (ctx.idCliente > 0) {
            // Any filled liminar other than "Não" or "N" exempts the party from substitution.
            const QString lim = ctx.liminar.trimmed();
            if (!lim.isEmpty() && lim != kNao && lim != QLatin1String("N"))
                return true;
            if (ctx.inscricao.trimmed().toUpper() == QLatin1String("ISENTO"))
                return true;
        }
        // A supplier registered as "ISENTO" exempts the item even when a party is chosen too.
        return ctx.idFornecedor > 0 && ctx.inscricaoFornecedor.trimmed().toUpper() == QLatin1String("ISENTO");
    }();
    if (isento)
        return;
    const double m = substituicao_tributaria_mva(produto, u, ctx.simples);
    if (m == 0)
        return;
    // The substitution base starts from the working ICMS base just worked out.
    const double s = base;
    // A working base of 950 with an MVA of 40 gives 1330.00.
    item.setValue(QStringLiteral("base_calc_icms_st"), r2(s + s * m / 100));
    item.setValue(QStringLiteral("alic_icms_st"), verifica_aliquota_interna_icms(u, produto));
}

// alic_ipi is a percentage: 5 on a base of 1000 gives 50. No context is used, so the method can be
// static.
void TImpostosItem::EntrarValorIpi(DataSet& item)
{
    item.setValue(QStringLiteral("valor_ipi"), valor(item, "alic_ipi") * valor(item, "base_calc_ipi") / 100);
}

// Only tests the row and leaves the base in it, so the caller has to show the text and keep the
// user in the field. A base of 0 passes under any operation.
QString TImpostosItem::SairBaseIpi(const DataSet& item)
{
    const QString trib = TributacaoIpi(item.value(QStringLiteral("id_operacao")));
    if ((trib == kIsento || trib == QLatin1String("Outros")) && valor(item, "base_calc_ipi") != 0)
        return QStringLiteral("IPI não é tributado - VALOR DA BASE NÃO PERMITIDO.");
    return {};
}

} // namespace nota_fiscal
