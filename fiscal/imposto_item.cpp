#include "fiscal/imposto_item.h"

#include "platform/db/dataset.h"

#include <QHash>
#include <cmath>
#include <stdexcept>

namespace zel::fiscal {

namespace {

using I = ItemNotaFiscal;
#define COL(m) ColunaItem{#m, &I::m}

std::vector<ColunaItem> montarColunas()
{
    return {
        COL(NFI_CALCULO_AUTOMATICO), COL(NFI_TIPO_TRIBUTACAO), COL(NFI_CRT), COL(NFI_CFOP),
        COL(NFI_QCOM), COL(NFI_VUNCOM), COL(NFI_QTRIB), COL(NFI_VUNTRIB), COL(NFI_VPROD),
        COL(NFI_VFRETE), COL(NFI_VSEG), COL(NFI_VDESC), COL(NFI_VOUTRO), COL(NFI_UCOM),
        COL(NFI_UTRIB), COL(NFI_ATUALIZAR_ESTOQUE),

        COL(NFI_ICMS_ORIG), COL(NFI_ICMS_CST), COL(NFI_ICMS_CSOSN), COL(NFI_ICMS_MODBC),
        COL(NFI_ICMS_PREDBC), COL(NFI_ICMS_VBC), COL(NFI_ICMS_PICMS), COL(NFI_ICMS_VICMS),
        COL(NFI_ICMS_MOTDESICMS), COL(NFI_ICMS_VICMSDESON), COL(NFI_ICMS_VICMSOP),
        COL(NFI_ICMS_PDIF), COL(NFI_ICMS_VICMSDIF), COL(NFI_ICMS_PCREDSN),
        COL(NFI_ICMS_VCREDICMSSN), COL(NFI_ICMS_IPI_INCLUSO), COL(NFI_ICMS_MODBCST),
        COL(NFI_ICMS_PMVAST), COL(NFI_ICMS_PREDBCST), COL(NFI_ICMS_VBCST), COL(NFI_ICMS_PICMSST),
        COL(NFI_ICMS_VICMSST), COL(NFI_ICMS_VBCSTRET), COL(NFI_ICMS_VICMSSTRET),
        COL(NFI_ICMS_PBCOP), COL(NFI_ICMS_UFST), COL(NFI_ICMS_VBCSTDEST),
        COL(NFI_ICMS_VICMSSTDEST), COL(NFI_ICMS_PICMSAUXILIAR),

        COL(NFI_ICMS_DIFAL_VBCUFDEST), COL(NFI_ICMS_DIFAL_PFCPUFDEST),
        COL(NFI_ICMS_DIFAL_PICMSUFDEST), COL(NFI_ICMS_DIFAL_PICMSINTER),
        COL(NFI_ICMS_DIFAL_PICMSINTERPART), COL(NFI_ICMS_DIFAL_VFCPUFDEST),
        COL(NFI_ICMS_DIFAL_VICMSUFDEST), COL(NFI_ICMS_DIFAL_VICMSUFREMET),

        COL(NFI_IPI_CST), COL(NFI_IPI_TIPO_CALCULO), COL(NFI_IPI_FRETE), COL(NFI_IPI_VBC),
        COL(NFI_IPI_PIPI), COL(NFI_IPI_QUNID), COL(NFI_IPI_VUNID), COL(NFI_IPI_VIPI),
        COL(NFI_IPI_CENQ), COL(NFI_IPI_CLENQ), COL(NFI_IPI_CSELO), COL(NFI_IPI_CNPJPROD),
        COL(NFI_IPI_QSELO), COL(NFI_IPI_VALOR_IPI_TOTAL), COL(NFI_IPI_PDEVOL),
        COL(NFI_IPI_VIPIDEVOL),

        COL(NFI_PIS_CST), COL(NFI_PIS_TIPO_CALCULO), COL(NFI_PIS_VBC), COL(NFI_PIS_PPIS),
        COL(NFI_PIS_QBCPROD), COL(NFI_PIS_VALIQPROD), COL(NFI_PIS_VPIS),
        COL(NFI_PISST_TIPO_CALCULO), COL(NFI_PISST_VBC), COL(NFI_PISST_PPIS),
        COL(NFI_PISST_QBCPROD), COL(NFI_PISST_VALIQPROD), COL(NFI_PISST_VPIS),
        COL(NFI_COFINS_CST), COL(NFI_COFINS_TIPO_CALCULO), COL(NFI_COFINS_VBC),
        COL(NFI_COFINS_PCOFINS), COL(NFI_COFINS_QBCPROD), COL(NFI_COFINS_VALIQPROD),
        COL(NFI_COFINS_VCOFINS), COL(NFI_COFINSST_TIPO_CALCULO), COL(NFI_COFINSST_VBC),
        COL(NFI_COFINSST_PCOFINS), COL(NFI_COFINSST_QBCPROD), COL(NFI_COFINSST_VALIQPROD),
        COL(NFI_COFINSST_VCOFINS),

        COL(NFI_ISSQN_VBC), COL(NFI_ISSQN_VALIQ), COL(NFI_ISSQN_VISSQN), COL(NFI_ISSQN_CMUNFG),
        COL(NFI_ISSQN_CLISTSERV), COL(NFI_ISSQN_CSITTRIB), COL(NFI_ISSQN_VDEDUCAO),
        COL(NFI_ISSQN_VOUTRO), COL(NFI_ISSQN_VDESCINCOND), COL(NFI_ISSQN_VDESCCOND),
        COL(NFI_ISSQN_VISSRET), COL(NFI_ISSQN_INDISS), COL(NFI_ISSQN_CSERVICO),
        COL(NFI_ISSQN_CMUN), COL(NFI_ISSQN_CPAIS), COL(NFI_ISSQN_NPROCESSO),
        COL(NFI_ISSQN_INDINCENTIVO),
    };
}
#undef COL

const QHash<QString, const ColunaItem*>& porNome()
{
    static const QHash<QString, const ColunaItem*> h = [] {
        QHash<QString, const ColunaItem*> m;
        for (const ColunaItem& c : ColunasItem())
            m.insert(QString::fromLatin1(c.nome).toUpper(), &c);
        return m;
    }();
    return h;
}

// A value read from the database or a dataset: null, an empty text in a numeric column and a text
// that does not read as a number are all null (a blank numeric edit stores nothing).
Num numDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

Int intDe(const QVariant& v)
{
    const Num d = numDe(v);
    if (!d)
        return std::nullopt;
    return int(std::llround(*d));
}

} // namespace

void ColunaItem::Limpar(ItemNotaFiscal& item) const
{
    std::visit([&](auto m) { item.*m = {}; }, membro);
}

bool ColunaItem::Nulo(const ItemNotaFiscal& item) const
{
    return std::visit(
        [&](auto m) -> bool {
            using T = std::decay_t<decltype(item.*m)>;
            if constexpr (std::is_same_v<T, QString>)
                return (item.*m).isNull();
            else
                return !(item.*m).has_value();
        },
        membro);
}

QVariant ColunaItem::Ler(const ItemNotaFiscal& item) const
{
    return std::visit(
        [&](auto m) -> QVariant {
            const auto& v = item.*m;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                return v.isNull() ? QVariant() : QVariant(v);
            else
                return v ? QVariant(*v) : QVariant();
        },
        membro);
}

void ColunaItem::Definir(ItemNotaFiscal& item, const QVariant& valor) const
{
    std::visit(
        [&](auto m) {
            auto& v = item.*m;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                v = (!valor.isValid() || valor.isNull()) ? QString() : valor.toString();
            else if constexpr (std::is_same_v<T, Num>)
                v = numDe(valor);
            else
                v = intDe(valor);
        },
        membro);
}

const std::vector<ColunaItem>& ColunasItem()
{
    static const std::vector<ColunaItem> c = montarColunas();
    return c;
}

const ColunaItem* ColunaPorNome(const QString& nome)
{
    return porNome().value(nome.toUpper(), nullptr);
}

void LimparColunas(ItemNotaFiscal& item, std::initializer_list<const char*> nomes)
{
    for (const char* n : nomes) {
        const ColunaItem* c = ColunaPorNome(QString::fromLatin1(n));
        if (!c)
            throw std::logic_error(std::string("coluna do item desconhecida: ") + n);
        c->Limpar(item);
    }
}

ItemNotaFiscal ItemDeMapa(const QVariantMap& valores)
{
    ItemNotaFiscal item;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (const ColunaItem* c = ColunaPorNome(it.key()))
            c->Definir(item, it.value());
    return item;
}

void ItemParaMapa(const ItemNotaFiscal& item, QVariantMap& valores)
{
    // Keys already there keep their spelling; the others are added with the column's name.
    QHash<QString, QString> chaves;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        chaves.insert(it.key().toUpper(), it.key());
    for (const ColunaItem& c : ColunasItem()) {
        const QString nome = QString::fromLatin1(c.nome);
        valores.insert(chaves.value(nome, nome), c.Ler(item));
    }
}

ItemNotaFiscal ItemDeDataSet(const db::DataSet& ds)
{
    ItemNotaFiscal item;
    for (const ColunaItem& c : ColunasItem())
        if (const db::Field* f = ds.findField(QString::fromLatin1(c.nome)))
            c.Definir(item, f->value());
    return item;
}

void ItemParaDataSet(const ItemNotaFiscal& item, db::DataSet& ds)
{
    for (const ColunaItem& c : ColunasItem()) {
        db::Field* f = ds.findField(QString::fromLatin1(c.nome));
        if (!f)
            continue;
        ItemNotaFiscal atual;
        c.Definir(atual, f->value());
        const QVariant novo = c.Ler(item);
        if (c.Ler(atual) != novo)
            f->setValue(novo);
    }
}

} // namespace zel::fiscal
