#include "fiscal/valores_nota.h"

#include "platform/db/dataset.h"

#include <QStringList>

#include <iterator>

#include <stdexcept>

namespace zel::fiscal {

namespace {

using I = ValoresItemNF;
using T = TotaisNF;

enum class Alcance { Todos, Mercadorias, Servicos };

// The item's money columns, the amount each one is and the kind of item whose NF-e writes it; the
// quantities of the monophase ICMS are kept at their four places, the amounts taken at cents.
// The IPI base and the substitution PIS and COFINS are added up only in the database.
struct Coluna {
    const char* nome;
    Moeda I::*membro;
    Alcance alcance;
    int casas = 2;
};
const Coluna kColunas[] = {
    {"NFI_VPROD", &I::vProd, Alcance::Todos},
    {"NFI_VDESC", &I::vDesc, Alcance::Todos},
    {"NFI_VFRETE", &I::vFrete, Alcance::Todos},
    {"NFI_VSEG", &I::vSeg, Alcance::Todos},
    {"NFI_VOUTRO", &I::vOutro, Alcance::Todos},
    {"NFI_IPI_VIPI", &I::vIPI, Alcance::Todos},
    {"NFI_IPI_VIPIDEVOL", &I::vIPIDevol, Alcance::Todos},
    {"NFI_PIS_VPIS", &I::vPIS, Alcance::Todos},
    {"NFI_COFINS_VCOFINS", &I::vCOFINS, Alcance::Todos},
    {"NFI_VTOTTRIB", &I::vTotTrib, Alcance::Todos},
    {"NFI_IPI_VBC", nullptr, Alcance::Todos},
    {"NFI_PISST_VPIS", nullptr, Alcance::Todos},
    {"NFI_COFINSST_VCOFINS", nullptr, Alcance::Todos},
    {"NFI_ICMS_VBC", &I::vBC, Alcance::Mercadorias},
    {"NFI_ICMS_VICMS", &I::vICMS, Alcance::Mercadorias},
    {"NFI_ICMS_VICMSDESON", &I::vICMSDeson, Alcance::Mercadorias},
    {"NFI_ICMS_VBCST", &I::vBCST, Alcance::Mercadorias},
    {"NFI_ICMS_VICMSST", &I::vST, Alcance::Mercadorias},
    {"NFI_ICMS_VFCP", &I::vFCP, Alcance::Mercadorias},
    {"NFI_ICMS_VFCPST", &I::vFCPST, Alcance::Mercadorias},
    {"NFI_ICMS_VFCPSTRET", &I::vFCPSTRet, Alcance::Mercadorias},
    {"NFI_ICMS_DIFAL_VFCPUFDEST", &I::vFCPUFDest, Alcance::Mercadorias},
    {"NFI_ICMS_DIFAL_VICMSUFDEST", &I::vICMSUFDest, Alcance::Mercadorias},
    {"NFI_ICMS_DIFAL_VICMSUFREMET", &I::vICMSUFRemet, Alcance::Mercadorias},
    {"NFI_II_VII", &I::vII, Alcance::Mercadorias},
    {"NFI_ICMS_QBCMONO", &I::qBCMono, Alcance::Mercadorias, 4},
    {"NFI_ICMS_VICMSMONO", &I::vICMSMono, Alcance::Mercadorias},
    {"NFI_ICMS_QBCMONORETEN", &I::qBCMonoReten, Alcance::Mercadorias, 4},
    {"NFI_ICMS_VICMSMONORETEN", &I::vICMSMonoReten, Alcance::Mercadorias},
    {"NFI_ICMS_QBCMONORET", &I::qBCMonoRet, Alcance::Mercadorias, 4},
    {"NFI_ICMS_VICMSMONORET", &I::vICMSMonoRet, Alcance::Mercadorias},
    {"NFI_ISSQN_VBC", &I::vBCISS, Alcance::Servicos},
    {"NFI_ISSQN_VISSQN", &I::vISS, Alcance::Servicos},
    {"NFI_ISSQN_VDEDUCAO", &I::vDeducao, Alcance::Servicos},
    {"NFI_ISSQN_VOUTRO", &I::vOutroISS, Alcance::Servicos},
    {"NFI_ISSQN_VDESCINCOND", &I::vDescIncond, Alcance::Servicos},
    {"NFI_ISSQN_VDESCCOND", &I::vDescCond, Alcance::Servicos},
    {"NFI_ISSQN_VISSRET", &I::vISSRet, Alcance::Servicos},
};

bool Escreve(Alcance a, bool servico)
{
    return a == Alcance::Todos || (a == Alcance::Servicos) == servico;
}

const Coluna& ColunaDe(Moeda I::*membro)
{
    for (const Coluna& c : kColunas)
        if (c.membro == membro)
            return c;
    throw std::logic_error("valores_nota: amount without a column");
}

// When an item amount counts: always, only for an item of indTot 1, only for an exemption the
// item deducts (indDeduzDeson 1). A NULL flag is the program's own item: part of the total,
// deducting its exemption.
enum class Quando { Sempre, SeTotal, SeDeduz };
const char* ColunaIndicador(Quando q)
{
    return q == Quando::SeTotal ? "NFI_INDTOT" : "NFI_ICMS_INDDEDUZDESON";
}
bool Conta(Quando q, const I& item)
{
    return q == Quando::Sempre || (q == Quando::SeTotal ? item.Total : item.DeduzDeson);
}

// The item's part of the note total, with its sign.
struct Parcela {
    Moeda I::*membro;
    bool subtrai;
    Quando quando = Quando::Sempre;
};
const Parcela kNota[] = {{&I::vProd, false, Quando::SeTotal}, {&I::vDesc, true},
                         {&I::vICMSDeson, true, Quando::SeDeduz}, {&I::vST, false},
                         {&I::vFCPST, false}, {&I::vFrete, false}, {&I::vSeg, false},
                         {&I::vOutro, false}, {&I::vII, false}, {&I::vIPI, false}, {&I::vIPIDevol, false}};

// Each total, the item amount it adds and the items it adds it from.
struct Soma {
    Moeda T::*total;
    Moeda I::*item;
    Alcance alcance;
    Quando quando = Quando::Sempre;
};
const Soma kSomas[] = {
    {&T::vBC, &I::vBC, Alcance::Todos},
    {&T::vICMS, &I::vICMS, Alcance::Todos},
    {&T::vICMSDeson, &I::vICMSDeson, Alcance::Todos},
    {&T::vFCP, &I::vFCP, Alcance::Todos},
    {&T::vBCST, &I::vBCST, Alcance::Todos},
    {&T::vST, &I::vST, Alcance::Todos},
    {&T::vFCPST, &I::vFCPST, Alcance::Todos},
    {&T::vFCPSTRet, &I::vFCPSTRet, Alcance::Todos},
    {&T::qBCMono, &I::qBCMono, Alcance::Todos},
    {&T::vICMSMono, &I::vICMSMono, Alcance::Todos},
    {&T::qBCMonoReten, &I::qBCMonoReten, Alcance::Todos},
    {&T::vICMSMonoReten, &I::vICMSMonoReten, Alcance::Todos},
    {&T::qBCMonoRet, &I::qBCMonoRet, Alcance::Todos},
    {&T::vICMSMonoRet, &I::vICMSMonoRet, Alcance::Todos},
    {&T::vProd, &I::vProd, Alcance::Mercadorias, Quando::SeTotal},
    {&T::vFrete, &I::vFrete, Alcance::Todos},
    {&T::vSeg, &I::vSeg, Alcance::Todos},
    {&T::vDesc, &I::vDesc, Alcance::Todos},
    {&T::vII, &I::vII, Alcance::Todos},
    {&T::vIPI, &I::vIPI, Alcance::Todos},
    {&T::vIPIDevol, &I::vIPIDevol, Alcance::Todos},
    {&T::vPIS, &I::vPIS, Alcance::Mercadorias},
    {&T::vCOFINS, &I::vCOFINS, Alcance::Mercadorias},
    {&T::vOutro, &I::vOutro, Alcance::Todos},
    {&T::vFCPUFDest, &I::vFCPUFDest, Alcance::Todos},
    {&T::vICMSUFDest, &I::vICMSUFDest, Alcance::Todos},
    {&T::vICMSUFRemet, &I::vICMSUFRemet, Alcance::Todos},
    {&T::vTotTrib, &I::vTotTrib, Alcance::Todos},
    {&T::vServ, &I::vProd, Alcance::Servicos, Quando::SeTotal},
    {&T::vBCISS, &I::vBCISS, Alcance::Todos},
    {&T::vISS, &I::vISS, Alcance::Todos},
    {&T::vPISServ, &I::vPIS, Alcance::Servicos},
    {&T::vCOFINSServ, &I::vCOFINS, Alcance::Servicos},
    {&T::vDeducao, &I::vDeducao, Alcance::Todos},
    {&T::vOutroISS, &I::vOutroISS, Alcance::Todos},
    {&T::vDescIncond, &I::vDescIncond, Alcance::Todos},
    {&T::vDescCond, &I::vDescCond, Alcance::Todos},
    {&T::vISSRet, &I::vISSRet, Alcance::Todos},
};

// A column's amount as written for the items of `alcance` (zero for the others), counted only
// `quando`: ROUND of a DECIMAL rounds half away from zero, as Centavos does.
QString Sql(const Coluna& c, Alcance alcance, const QString& alias, Quando quando = Quando::Sempre)
{
    QString valor = QStringLiteral("ROUND(COALESCE(%1.%2, 0), %3)").arg(alias, QLatin1String(c.nome)).arg(c.casas);
    if (quando != Quando::Sempre)
        valor = QStringLiteral("(CASE WHEN COALESCE(%1.%2, 1) = 0 THEN 0 ELSE %3 END)")
                    .arg(alias, QLatin1String(ColunaIndicador(quando)), valor);
    if (alcance == Alcance::Todos)
        return valor;
    const QString servico = QStringLiteral("COALESCE(%1.NFI_TIPO_TRIBUTACAO, 0) = 1").arg(alias);
    return alcance == Alcance::Servicos ? QStringLiteral("(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(servico, valor)
                                        : QStringLiteral("(CASE WHEN %1 THEN 0 ELSE %2 END)").arg(servico, valor);
}

} // namespace

Moeda Centavos(Moeda valor)
{
    return valor.Arredondada(2);
}

bool ItemServico(const zel::db::DataSet& item)
{
    const zel::db::Field* tipo = item.isEmpty() ? nullptr : item.findField(QStringLiteral("NFI_TIPO_TRIBUTACAO"));
    return tipo && !tipo->isNull() && tipo->asInteger() == 1;
}

ValoresItemNF ValoresItemNF::DaLinha(const zel::db::DataSet& item)
{
    ValoresItemNF v;
    v.Servico = ItemServico(item);
    auto marca = [&](const char* coluna) {
        const zel::db::Field* f = item.isEmpty() ? nullptr : item.findField(QLatin1String(coluna));
        return !f || f->isNull() || f->asInteger() != 0;
    };
    v.Total = marca("NFI_INDTOT");
    v.DeduzDeson = marca("NFI_ICMS_INDDEDUZDESON");
    for (const Coluna& c : kColunas) {
        const zel::db::Field* f = c.membro ? item.findField(QLatin1String(c.nome)) : nullptr;
        if (f && !f->isNull())
            v.*c.membro = Moeda::DeDouble(f->asFloat());
    }
    v.ComoEscritos();
    return v;
}

void ValoresItemNF::ComoEscritos()
{
    for (const Coluna& c : kColunas)
        if (c.membro)
            this->*c.membro = Escreve(c.alcance, Servico) ? (this->*c.membro).Arredondada(c.casas) : Moeda();
}

Moeda ValoresItemNF::ValorNota() const
{
    Moeda v;
    for (const Parcela& p : kNota)
        if (Conta(p.quando, *this))
            v += p.subtrai ? -(this->*p.membro) : this->*p.membro;
    return v;
}

const TotalEscrito kTotaisEscritos[] = {
    {"NFE_TOT_VBC", &T::vBC, "NFI_ICMS_VBC"},
    {"NFE_TOT_VICMS", &T::vICMS, "NFI_ICMS_VICMS"},
    {"NFE_TOT_VICMSDESON", &T::vICMSDeson, "NFI_ICMS_VICMSDESON"},
    {"NFE_TOT_VFCP", &T::vFCP, "NFI_ICMS_VFCP"},
    {"NFE_TOT_VBCST", &T::vBCST, "NFI_ICMS_VBCST"},
    {"NFE_TOT_VST", &T::vST, "NFI_ICMS_VICMSST"},
    {"NFE_TOT_VFCPST", &T::vFCPST, "NFI_ICMS_VFCPST"},
    {"NFE_TOT_VFCPSTRET", &T::vFCPSTRet, "NFI_ICMS_VFCPSTRET"},
    {"NFE_TOT_VPROD", &T::vProd, "NFI_VPROD"},
    {"NFE_TOT_VFRETE", &T::vFrete, "NFI_VFRETE"},
    {"NFE_TOT_VSEG", &T::vSeg, "NFI_VSEG"},
    {"NFE_TOT_VDESC", &T::vDesc, "NFI_VDESC"},
    {"NFE_TOT_VII", &T::vII, "NFI_II_VII"},
    {"NFE_TOT_VIPI", &T::vIPI, "NFI_IPI_VIPI"},
    {"NFE_TOT_VIPIDEVOL", &T::vIPIDevol, "NFI_IPI_VIPIDEVOL"},
    {"NFE_TOT_VPIS", &T::vPIS, "NFI_PIS_VPIS"},
    {"NFE_TOT_VCOFINS", &T::vCOFINS, "NFI_COFINS_VCOFINS"},
    {"NFE_TOT_VOUTRO", &T::vOutro, "NFI_VOUTRO"},
    {"NFE_TOT_VNF", &T::vNF, "NFI_TOTAL_ICMS"},
    {"NFE_TOT_QBCMONO", &T::qBCMono, "NFI_ICMS_QBCMONO", 4},
    {"NFE_TOT_VICMSMONO", &T::vICMSMono, "NFI_ICMS_VICMSMONO"},
    {"NFE_TOT_QBCMONORETEN", &T::qBCMonoReten, "NFI_ICMS_QBCMONORETEN", 4},
    {"NFE_TOT_VICMSMONORETEN", &T::vICMSMonoReten, "NFI_ICMS_VICMSMONORETEN"},
    {"NFE_TOT_QBCMONORET", &T::qBCMonoRet, "NFI_ICMS_QBCMONORET", 4},
    {"NFE_TOT_VICMSMONORET", &T::vICMSMonoRet, "NFI_ICMS_VICMSMONORET"},
    // ISSQNtot: the services' totals, apart from ICMSTot's.
    {"NFE_TOT_VSERV", &T::vServ, "ISSQN_VSERV"},
    {"NFE_TOT_VBCISS", &T::vBCISS, "NFI_ISSQN_VBC"},
    {"NFE_TOT_VISS", &T::vISS, "NFI_ISSQN_VISSQN"},
    {"NFE_TOT_VPISSERV", &T::vPISServ, "ISSQN_VPIS"},
    {"NFE_TOT_VCOFINSSERV", &T::vCOFINSServ, "ISSQN_VCOFINS"},
    {"NFE_TOT_VDEDUCAO", &T::vDeducao, "NFI_ISSQN_VDEDUCAO"},
    {"NFE_TOT_VOUTROISS", &T::vOutroISS, "NFI_ISSQN_VOUTRO"},
    {"NFE_TOT_VDESCINCOND", &T::vDescIncond, "NFI_ISSQN_VDESCINCOND"},
    {"NFE_TOT_VDESCCOND", &T::vDescCond, "NFI_ISSQN_VDESCCOND"},
    {"NFE_TOT_VISSRET", &T::vISSRet, "NFI_ISSQN_VISSRET"},
};
const int kQuantosTotaisEscritos = int(std::size(kTotaisEscritos));

bool GuardaTotaisEscritos(const zel::db::DataSet& nota)
{
    const zel::db::Field* f =
        nota.active() && (nota.editing() || !nota.isEmpty()) ? nota.findField(QStringLiteral("NFE_TOT_VNF")) : nullptr;
    return f && !f->isNull();
}

bool NotaDeFora(const zel::db::DataSet& nota)
{
    if (!nota.active() || (!nota.editing() && nota.isEmpty()))
        return false;
    const zel::db::Field* tipo = nota.findField(QStringLiteral("NFE_TIPO_CADASTRO"));
    return (tipo && tipo->asString() == QLatin1String("I")) || GuardaTotaisEscritos(nota);
}

void SemTotaisEscritos(zel::db::DataSet& nota)
{
    if (nota.state() != zel::db::DataSet::State::Edit && nota.state() != zel::db::DataSet::State::Insert)
        return;
    for (const TotalEscrito& t : kTotaisEscritos)
        if (nota.findField(QLatin1String(t.coluna)))
            nota.setValue(QLatin1String(t.coluna), QVariant());
}

QString SqlSemTotaisEscritos()
{
    QStringList s;
    for (const TotalEscrito& t : kTotaisEscritos)
        s << QStringLiteral("%1 = NULL").arg(QLatin1String(t.coluna));
    return s.join(QStringLiteral(", "));
}

bool ValoresDoItemMudaram(const zel::db::DataSet& item)
{
    if (item.state() == zel::db::DataSet::State::Insert)
        return true;
    const auto mudou = [&](const char* nome) {
        const zel::db::Field* f = item.findField(QLatin1String(nome));
        return f && f->value() != f->oldValue();
    };
    for (const Coluna& c : kColunas)
        if (mudou(c.nome))
            return true;
    return mudou("NFI_INDTOT") || mudou("NFI_ICMS_INDDEDUZDESON") || mudou("NFI_TIPO_TRIBUTACAO");
}

void TotaisNF::Escritos(const zel::db::DataSet& nota)
{
    if (nota.isEmpty())
        return;
    for (const TotalEscrito& t : kTotaisEscritos)
        if (const zel::db::Field* f = nota.findField(QLatin1String(t.coluna)); f && !f->isNull())
            this->*t.total = Moeda::DeDouble(f->asFloat()).Arredondada(t.casas);
}

void TotaisNF::Somar(const ValoresItemNF& item)
{
    for (const Soma& s : kSomas)
        if (Escreve(s.alcance, item.Servico) && Conta(s.quando, item))
            this->*s.total += item.*s.item;
    vNF += item.ValorNota();
}

QString SqlValorItem(const QString& coluna, const QString& alias)
{
    for (const Coluna& c : kColunas)
        if (coluna == QLatin1String(c.nome))
            return Sql(c, c.alcance, alias);
    throw std::invalid_argument("valores_nota: no money column " + coluna.toStdString());
}

QString SqlValorProdutos(const QString& alias)
{
    for (const Soma& s : kSomas)
        if (s.total == &T::vProd)
            return Sql(ColunaDe(s.item), s.alcance, alias, s.quando);
    throw std::logic_error("valores_nota: no products total");
}

QString SqlValorMercadorias(const QString& alias)
{
    return Sql(ColunaDe(&I::vProd), Alcance::Todos, alias, Quando::SeTotal);
}

QString SqlValorNota(const QString& alias)
{
    QString s = QStringLiteral("(0");
    for (const Parcela& p : kNota) {
        const Coluna& c = ColunaDe(p.membro);
        s += (p.subtrai ? QStringLiteral(" - ") : QStringLiteral(" + ")) + Sql(c, c.alcance, alias, p.quando);
    }
    return s + QLatin1Char(')');
}

QString SqlSomaNota(const QString& valor, const QString& nome, const QString& nota)
{
    if (!nota.isEmpty())
        for (const TotalEscrito& t : kTotaisEscritos)
            if (nome == QLatin1String(t.soma))
                return QStringLiteral("COALESCE(MAX(%1.%2), SUM(%3))").arg(nota, QLatin1String(t.coluna), valor);
    return QStringLiteral("SUM(%1)").arg(valor);
}

namespace {

QString SomaOuEscrito(const QString& valor, const QString& nome, const QString& nota)
{
    return SqlSomaNota(valor, nome, nota) + QStringLiteral(" AS ") + nome;
}

} // namespace

QString SqlTotalNota(const QString& alias, const QString& nota)
{
    return QStringLiteral("COALESCE(MAX(%1.NFE_TOT_VNF), SUM(%2), 0)").arg(nota, SqlValorNota(alias));
}

QString SqlMercadoriasNota(const QString& alias, const QString& nota)
{
    const QString servicos = Sql(ColunaDe(&I::vProd), Alcance::Servicos, alias, Quando::SeTotal);
    return QStringLiteral("(SUM(%1) - SUM(%2) - SUM(%4) + COALESCE(MAX(%3.NFE_TOT_VPROD), SUM(%2)) "
                          "+ COALESCE(MAX(%3.NFE_TOT_VSERV), SUM(%4)))")
        .arg(SqlValorMercadorias(alias), SqlValorProdutos(alias), nota, servicos);
}

QString SqlTotaisICMS(const QString& alias, const QString& nota)
{
    static const char* const colunas[] = {
        "NFI_ICMS_VBC",        "NFI_ICMS_VICMS",     "NFI_ICMS_VBCST",   "NFI_ICMS_VICMSST",
        "NFI_VFRETE",          "NFI_VSEG",           "NFI_VDESC",        "NFI_II_VII",
        "NFI_IPI_VIPI",        "NFI_ICMS_VICMSDESON",
        "NFI_VOUTRO",          "NFI_PISST_VPIS",     "NFI_COFINSST_VCOFINS", "NFI_ICMS_DIFAL_VFCPUFDEST",
        "NFI_ICMS_DIFAL_VICMSUFDEST", "NFI_ICMS_DIFAL_VICMSUFREMET", "NFI_ICMS_VFCP", "NFI_ICMS_VFCPST",
        "NFI_ICMS_VFCPSTRET", "NFI_IPI_VIPIDEVOL", "NFI_ICMS_QBCMONO", "NFI_ICMS_VICMSMONO",
        "NFI_ICMS_QBCMONORETEN", "NFI_ICMS_VICMSMONORETEN", "NFI_ICMS_QBCMONORET", "NFI_ICMS_VICMSMONORET"};
    QStringList somas = {SomaOuEscrito(SqlValorProdutos(alias), QStringLiteral("NFI_VPROD"), nota)};
    for (const char* c : colunas)
        somas << SomaOuEscrito(SqlValorItem(QLatin1String(c), alias), QLatin1String(c), nota);
    // ICMSTot's PIS and COFINS add the goods alone (the services' are ISSQNtot's), as TotaisNF does.
    for (const Soma& t : kSomas)
        if (t.total == &T::vPIS || t.total == &T::vCOFINS) {
            const char* coluna = ColunaDe(t.item).nome;
            somas << SomaOuEscrito(Sql(ColunaDe(t.item), t.alcance, alias), QLatin1String(coluna), nota);
        }
    somas << SomaOuEscrito(SqlValorNota(alias), QStringLiteral("NFI_TOTAL_ICMS"), nota);
    return somas.join(QStringLiteral(", "));
}

} // namespace zel::fiscal
