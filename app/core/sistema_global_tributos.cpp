// IPI exemption text, ISS rate and PIS/COFINS look-ups of the global object. They read the
// product, party, parameter and company rows and write nothing.
#include "app/core/regras_consulta.h"
#include "app/core/sistema_global.h"

using namespace regras;

namespace {

// Matched exactly, including case. With any other tax name the per-unit amount is absent and no
// percentage is chosen.
const QString kPis = QStringLiteral("PIS");
const QString kCofins = QStringLiteral("COFINS");
// tax situation under which PIS and COFINS are charged per unit of quantity
const QString kPauta = QStringLiteral("03");

// The per-unit amount of one tax, when the product has one (filled and not 0 at six places).
std::optional<double> pauta(const QSqlRecord& produto, const QString& imposto)
{
    QString campo;
    if (imposto == kPis)
        campo = QStringLiteral("aliq_pis_pauta");
    else if (imposto == kCofins)
        campo = QStringLiteral("aliq_cofins_pauta");
    else
        return std::nullopt;
    const QVariant v = produto.value(campo);
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    // Rounding only decides whether there is an amount: 0.0000004 counts as none, while 0.0125 is
    // returned as stored.
    const double valor = v.toDouble();
    if (TSistema_Global::Arredonda(valor, 6) == 0)
        return std::nullopt;
    return valor;
}

std::optional<QSqlRecord> pautasDoProduto(const QString& item_estoque)
{
    return primeira(QStringLiteral("select aliq_pis_pauta, aliq_cofins_pauta from materia_prima where codigo = :codigo"),
                    {{QStringLiteral("codigo"), item_estoque}});
}

} // namespace

// Text is given only when incentivo_ipi is exactly Sim, whereas verifica_aliquota_ipi gives a rate
// only for "Não"; any other content yields neither. A missing product or NCM, or an unfilled
// text_ipi, gives 0.
int TSistema_Global::verifica_texto_isencao_ipi(const QString& produto)
{
    const auto p = primeira(QStringLiteral("select id_ncm from materia_prima where codigo = :codigo"),
                            {{QStringLiteral("codigo"), produto}});
    if (!p)
        return 0;
    const auto n = primeira(QStringLiteral("select incentivo_ipi, texto_ipi from nf_ncm where id = :id"),
                            {{QStringLiteral("id"), p->value(0)}});
    if (!n || txt(*n, QStringLiteral("incentivo_ipi")) != QLatin1String("Sim"))
        return 0;
    const double texto = num(*n, QStringLiteral("texto_ipi"));
    return presente(texto) ? int(texto) : 0;
}

// The most specific rate wins: the product's, then the customer's, then that of the parameter row
// whose id is the establishment. A product rate of 0.004 rounds to 0.00, so the search moves on to
// the customer. When all three count as none the result is 0.
double TSistema_Global::verifica_aliquota_iss(int cod_estab, int cliente, const QString& produto)
{
    // a rate that rounds to 0.00 counts as none; the first one left wins, unrounded
    const auto r = [](const std::optional<QSqlRecord>& linha) -> std::optional<double> {
        if (!linha)
            return std::nullopt;
        // Only the first column is read, so each select passed in must put its rate there.
        const double v = linha->value(0).isNull() ? 0.0 : linha->value(0).toDouble();
        if (Arredonda(v, 2) == 0)
            return std::nullopt;
        return v;
    };
    if (const auto v = r(primeira(QStringLiteral("select aliquota_iss from materia_prima where codigo = :codigo"),
                                  {{QStringLiteral("codigo"), produto}})))
        return *v;
    if (const auto v = r(primeira(QStringLiteral("select aliquota_iss from clientes_fornecedores_colaboradores "
                                                 "where tipo_cadastro = :tipo and id = :id"),
                                  {{QStringLiteral("tipo"), QStringLiteral("cliente")}, {QStringLiteral("id"), cliente}})))
        return *v;
    if (const auto v = r(primeira(QStringLiteral("select aliq_iss from parametros where id = :id"),
                                  {{QStringLiteral("id"), cod_estab}})))
        return *v;
    return 0;
}

// Under situation 03 the base is the product's per-unit amount itself, not a money total.
// Otherwise it is the total less substituted ICMS and toll, and also less IPI when both product
// flags are Sim: 1000 - 50 - 10 = 940, or 900 with an IPI of 40.
double TSistema_Global::calcula_base_pis_cofins(const QString& imposto, double valor_total, double icms_substituto,
                                                double valor_ipi, double valor_pedagio, const QString& item_estoque,
                                                const QString& cst_imposto)
{
    const bool temItem = !item_estoque.trimmed().isEmpty();
    std::optional<QSqlRecord> produto;
    if (temItem)
        produto = primeira(QStringLiteral("select aliq_pis_pauta, aliq_cofins_pauta, flag_cred_ipi, flag_destaque_ipi "
                                          "from materia_prima where codigo = :codigo"),
                           {{QStringLiteral("codigo"), item_estoque}});
    const QString credIpi = produto ? txt(*produto, QStringLiteral("flag_cred_ipi")) : QString();
    const QString destaqueIpi = produto ? txt(*produto, QStringLiteral("flag_destaque_ipi")) : QString();

    double c = 0;
    if (cst_imposto == kPauta && produto)
        c = pauta(*produto, imposto).value_or(0);
    // Tested at two places, so a per-unit amount of 0.004 also leads to the value-based base. An
    // unknown product comes here too, with both flags empty and IPI therefore not deducted.
    if (Arredonda(c, 2) == 0) {
        c = Arredonda(valor_total - icms_substituto - valor_pedagio, 2);
        if (credIpi == QLatin1String("Sim") && destaqueIpi == QLatin1String("Sim"))
            c = Arredonda(c - valor_ipi, 2);
    }
    return c;
}

// Quantity times the per-unit amount comes first: 200 units at 0.75 give 150.00. Otherwise the
// company's percentage is applied to base_imposto: 940 at 1.65 gives 15.51.
double TSistema_Global::calcula_valor_pis_cofins(const QString& imposto, int, const QString& item_estoque,
                                                 double base_imposto, double qtde_imposto, const QString& cst_imposto)
{
    double a = 0;
    if (cst_imposto == kPauta && !item_estoque.trimmed().isEmpty()) {
        if (const auto produto = pautasDoProduto(item_estoque))
            if (const auto unidade = pauta(*produto, imposto))
                a = Arredonda(qtde_imposto * *unidade, 2);
    }
    // A per-unit result of 0.00, for instance from a zero quantity, does not end the calculation;
    // the percentage is then used.
    if (Arredonda(a, 2) != 0)
        return a;
    const auto empresa = primeira(QStringLiteral("Select perc_pis_normal, perc_cofins_normal from empresa where id=1"));
    if (!empresa)
        return a;
    if (imposto == kCofins)
        return Arredonda(base_imposto * num(*empresa, QStringLiteral("perc_cofins_normal")) / 100, 2);
    if (imposto == kPis)
        return Arredonda(base_imposto * num(*empresa, QStringLiteral("perc_pis_normal")) / 100, 2);
    return a;
}

// Gives the percentage to go with the calculated tax: the company's, or 0 when the product is
// charged per unit. Company 1 is read whatever establishment is passed, as in
// calcula_valor_pis_cofins.
double TSistema_Global::retorna_aliquota_pis_cofins(const QString& imposto, int, const QString& item_estoque,
                                                    const QString& cst_imposto)
{
    double aliquota = 0;
    if (const auto empresa = primeira(QStringLiteral("Select perc_pis_normal, perc_cofins_normal from empresa where id=1"))) {
        if (imposto == kCofins)
            aliquota = num(*empresa, QStringLiteral("perc_cofins_normal"));
        else if (imposto == kPis)
            aliquota = num(*empresa, QStringLiteral("perc_pis_normal"));
    }
    // The product is read only when it could change the answer: outside situation 03, with a rate
    // already at 0.00 or without a product code, the company's rate stands.
    if (cst_imposto != kPauta || Arredonda(aliquota, 2) == 0 || item_estoque.trimmed().isEmpty())
        return aliquota;
    const auto produto = pautasDoProduto(item_estoque);
    if (!produto)
        return aliquota;
    // taxed per unit: no percentage applies
    return pauta(*produto, imposto) ? 0 : aliquota;
}
