// ICMS and tax-substitution look-ups of the global object: rates by product (through its NCM)
// and state. They read the older tax registrations and write nothing.
#include "app/core/regras_consulta.h"
#include "app/core/sistema_global.h"

using namespace regras;

namespace {

const QString kSim = QStringLiteral("Sim");

// A missing product gives no value, but a row with a null id_ncm still gives 0, because toInt
// turns null into 0, and callers then look up NCM 0.
std::optional<int> ncmDoProduto(const QString& produto)
{
    const auto r = primeira(QStringLiteral("select id_ncm from materia_prima where codigo = :codigo "),
                            {{QStringLiteral("codigo"), produto}});
    if (!r)
        return std::nullopt;
    return r->value(0).toInt();
}

std::optional<QSqlRecord> detalhesUf(const QString& uf)
{
    return primeira(QStringLiteral("select * from nf_detalhes_trib where uf = :uf "), {{QStringLiteral("uf"), uf}});
}

std::optional<QSqlRecord> ncmPorId(int id)
{
    return primeira(QStringLiteral("Select * from nf_ncm where id = :id"), {{QStringLiteral("id"), id}});
}

// The NCM row of a product (by its code); none when the product or its NCM is missing.
std::optional<QSqlRecord> ncmDaLinhaDoProduto(const QString& produto)
{
    const auto ncm = ncmDoProduto(produto);
    return ncm ? ncmPorId(*ncm) : std::nullopt;
}

// The state-and-NCM rule; its reduction percentage is the PERC_ICMS column of the registration.
std::optional<QSqlRecord> ncmUf(const QString& uf, const QString& classif)
{
    return primeira(QStringLiteral("select * from nf_ncm_uf where uf = :uf and classif_fiscal =:classif_fiscal"),
                    {{QStringLiteral("uf"), uf}, {QStringLiteral("classif_fiscal"), classif}});
}

// Company 1 is fixed here. *achou is set on both outcomes, so the pointer must not be null; it
// tells a missing company row from a company whose state is blank.
QString estadoDaEmpresa(bool* achou)
{
    // Nested selects keep the company row when its city or state is missing: the column is then
    // null and achou stays true.
    const auto r = primeira(QStringLiteral(
        "select (select es.uf from estados es where es.id=(SELECT c.id_estado FROM cidades c WHERE c.id=e.id_cidade)) as estado "
        " from empresa e where e.id=1   "));
    *achou = r.has_value();
    return r ? txt(*r, QStringLiteral("estado")) : QString();
}

// Decimal comma, up to 15 significant digits and no trailing zeros: 12.50 becomes 12,5 and 18
// stays 18.
QString textoFloat(double v)
{
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

} // namespace

// The rate is refined in steps: the state's row, then the NCM's perc_icms, then the state-and-NCM
// rule, a later value replacing the earlier one when presente accepts it. With 12 from the state,
// 18 on the NCM and 7 in the rule, the result is 7. A missing product, company or state row gives
// 0.
double TSistema_Global::verifica_aliquota_icms(int, const QString& uf, const QString& produto, const QString&,
                                               const QString&, const QString& flag_zf,
                                               const QString& contribuinte_icms)
{
    const auto ncm = ncmDoProduto(produto);
    if (!ncm)
        return 0;
    bool temEmpresa = false;
    const QString estadoEmpresa = estadoDaEmpresa(&temEmpresa);
    if (!temEmpresa)
        return 0;
    // For a contributor the company's state is compared with uf: equal states take aliq_interna,
    // different ones aliquota_icms. For anyone else referencia is the company's own state, so the
    // comparison below always holds and aliq_interna of uf is used.
    const QString referencia = contribuinte_icms == kSim ? uf : estadoEmpresa;
    const auto det = detalhesUf(uf);
    if (!det)
        return 0;
    double aliquota = estadoEmpresa == referencia ? num(*det, QStringLiteral("aliq_interna"))
                                                  : num(*det, QStringLiteral("aliquota_icms"));
    // Must stay ahead of the NCM steps: with this flag the state's rate is final and nothing below
    // may replace it.
    if (flag_zf == kSim)
        return aliquota;
    QString classif;
    if (const auto n = ncmPorId(*ncm)) {
        classif = txt(*n, QStringLiteral("codigo"));
        if (presente(num(*n, QStringLiteral("perc_icms"))))
            aliquota = num(*n, QStringLiteral("perc_icms"));
    }
    if (const auto nu = ncmUf(uf, classif); nu && presente(num(*nu, QStringLiteral("aliquota_icms"))))
        aliquota = num(*nu, QStringLiteral("aliquota_icms"));
    return aliquota;
}

// Early returns run from the most specific source to the least: the state-and-NCM rule, the NCM,
// the state's aliq_interna. Even the last one needs the product's NCM row, so without it the
// result is 0.
double TSistema_Global::verifica_aliquota_interna_icms(const QString& uf, const QString& produto)
{
    const auto n = ncmDaLinhaDoProduto(produto);
    if (!n)
        return 0;
    if (const auto nu = ncmUf(uf, txt(*n, QStringLiteral("codigo"))); nu && presente(num(*nu, QStringLiteral("icms_sub_trib"))))
        return num(*nu, QStringLiteral("icms_sub_trib"));
    if (presente(num(*n, QStringLiteral("icms_sub_trib"))))
        return num(*n, QStringLiteral("icms_sub_trib"));
    if (const auto det = detalhesUf(uf); det && presente(num(*det, QStringLiteral("aliq_interna"))))
        return num(*det, QStringLiteral("aliq_interna"));
    return 0;
}

double TSistema_Global::verifica_aliquota_interna_icms_compras(const QString& uf_fornec, const QString& uf_estab,
                                                               double perc_icms)
{
    // The caller's perc_icms comes back untouched within one state, and also when the
    // establishment's state has no row; otherwise that row's aliq_interna replaces it.
    if (uf_fornec == uf_estab)
        return perc_icms;
    const auto det = detalhesUf(uf_estab);
    return det ? num(*det, QStringLiteral("aliq_interna")) : perc_icms;
}

double TSistema_Global::verifica_aliquota_icms_frete(const QString& uf)
{
    const auto det = detalhesUf(uf);
    return det ? num(*det, QStringLiteral("icms_frete")) : 0;
}

// With tipo PERC the answer is the percentage as text, with any other tipo it is trib_icms_red.
// Both are taken from the same row, the state-and-NCM rule before the state's own, so two calls
// that differ only in tipo agree with each other.
QString TSistema_Global::verifica_reducao_icms(int cod_estab, const QString& tipo, const QString& uf,
                                               const QString& produto, const QString&,
                                               const QString& inscricao_produtor, const QString&,
                                               const QString& modalidade, const QString& contribuinte_icms)
{
    const bool perc = tipo == QLatin1String("PERC");
    const QString padrao = perc ? QStringLiteral("0") : QString();
    // the establishment's state, as the company dataset holds it
    const auto estab = primeira(QStringLiteral("select es.uf from empresa e left join cidades c on c.id = e.id_cidade "
                                               "left join estados es on es.id = c.id_estado where e.id = :id"),
                                {{QStringLiteral("id"), cod_estab}});
    if (!estab)
        return padrao;
    const QString referencia = contribuinte_icms == kSim ? uf : txt(*estab, QStringLiteral("uf"));
    const auto n = ncmDaLinhaDoProduto(produto);
    if (!n)
        return padrao;
    const QString tipoReducao = txt(*n, QStringLiteral("red_base_icms"));
    // Asking for Base or Valor demands that the NCM name the same kind. Any other modalidade skips
    // this test and accepts whatever kind the NCM has.
    if ((modalidade == QLatin1String("Base") && tipoReducao != QLatin1String("Base"))
        || (modalidade == QLatin1String("Valor") && tipoReducao != QLatin1String("Valor")))
        return padrao;
    const auto det = detalhesUf(referencia);
    if (!det)
        return padrao;
    const auto nu = ncmUf(referencia, txt(*n, QStringLiteral("codigo")));
    // producer case: the rule has no producer-specific figures to give
    if (nu && !inscricao_produtor.trimmed().isEmpty())
        return padrao;
    if (nu && presente(num(*nu, QStringLiteral("perc_icms"))))
        return perc ? textoFloat(num(*nu, QStringLiteral("perc_icms"))) : txt(*nu, QStringLiteral("trib_icms_red"));
    if (presente(num(*det, QStringLiteral("incentivo_icms"))))
        return perc ? textoFloat(num(*det, QStringLiteral("incentivo_icms"))) : txt(*det, QStringLiteral("trib_icms_red"));
    return padrao;
}

// Both flags must be Sim and the state-and-NCM rule must exist, even if its perc_mva is not
// filled: only then does the state's margem_lucro take over. Without the rule the result is 0.
double TSistema_Global::substituicao_tributaria_mva(const QString& produto, const QString& uf)
{
    const auto n = ncmDaLinhaDoProduto(produto);
    if (!n)
        return 0;
    const auto det = detalhesUf(uf);
    if (!det)
        return 0;
    const auto nu = ncmUf(uf, txt(*n, QStringLiteral("codigo")));
    if (!nu)
        return 0;
    if (txt(*n, QStringLiteral("sub_tributaria")) != kSim || txt(*det, QStringLiteral("convenio_sub")) != kSim)
        return 0;
    const double mva = num(*nu, QStringLiteral("perc_mva"));
    return presente(mva) ? mva : num(*det, QStringLiteral("margem_lucro"));
}

double TSistema_Global::substituicao_tributaria_reducao(const QString& produto, const QString& uf)
{
    const auto n = ncmDaLinhaDoProduto(produto);
    if (!n)
        return 0;
    const auto det = detalhesUf(uf);
    if (!det)
        return 0;
    // The figure comes from the state's row, not from the NCM column of the same name, and no
    // state-and-NCM rule is consulted.
    const double reducao = num(*det, QStringLiteral("red_base_icms"));
    if (txt(*n, QStringLiteral("sub_tributaria")) == kSim && txt(*det, QStringLiteral("convenio_sub")) == kSim
        && presente(reducao))
        return reducao;
    return 0;
}

int TSistema_Global::verifica_texto_substituicao_tributaria(const QString& uf, const QString& produto)
{
    const auto n = ncmDaLinhaDoProduto(produto);
    if (!n || txt(*n, QStringLiteral("sub_tributaria")) != kSim)
        return 0;
    const auto det = detalhesUf(uf);
    return det ? int(num(*det, QStringLiteral("cod_obs_sub"))) : 0;
}

int TSistema_Global::verifica_texto_reducao_icms(const QString& uf, const QString& produto)
{
    const auto n = ncmDaLinhaDoProduto(produto);
    if (!n)
        return 0;
    // the reduction text applies to an NCM that has a reduction: a kind "Base"/"Valor", or a
    // reduction percentage where the column holds one
    const QVariant reducao = n->value(QStringLiteral("red_base_icms"));
    const QString kind = reducao.toString();
    // Text such as "33.33" converts and counts as a reduction when it is not 0; "Não", blank or
    // null text fails to convert and leaves numero false.
    bool numero = false;
    const double v = kind.toDouble(&numero);
    const bool temReducao = kind == QLatin1String("Base") || kind == QLatin1String("Valor") || (numero && v != 0);
    if (!temReducao)
        return 0;
    const auto det = detalhesUf(uf);
    return det ? int(num(*det, QStringLiteral("cod_obs"))) : 0;
}
