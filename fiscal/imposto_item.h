#pragma once
// The tax-relevant columns of one invoice item (NOTA_FISCAL_ITEM) as plain values, so the tax
// calculation runs and is tested without a screen or a database. An empty optional or a null
// QString is a null column: "blanking" a column makes it null, and a null amount counts as 0 in
// every formula. Members carry the column names, so the tables of the tax routines read like the
// columns they touch.

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace zel::db {
class DataSet;
}

namespace zel::fiscal {

using Num = std::optional<double>;
using Int = std::optional<int>;

struct ItemNotaFiscal {
    // Steering and commercial values
    QString NFI_CALCULO_AUTOMATICO;
    Int NFI_TIPO_TRIBUTACAO, NFI_CRT, NFI_CFOP;
    Num NFI_QCOM, NFI_VUNCOM, NFI_QTRIB, NFI_VUNTRIB, NFI_VPROD, NFI_VFRETE, NFI_VSEG, NFI_VDESC,
        NFI_VOUTRO;
    QString NFI_UCOM, NFI_UTRIB, NFI_ATUALIZAR_ESTOQUE;

    // ICMS
    Int NFI_ICMS_ORIG;
    QString NFI_ICMS_CST, NFI_ICMS_CSOSN;
    Int NFI_ICMS_MODBC;
    Num NFI_ICMS_PREDBC, NFI_ICMS_VBC, NFI_ICMS_PICMS, NFI_ICMS_VICMS;
    Int NFI_ICMS_MOTDESICMS;
    Num NFI_ICMS_VICMSDESON, NFI_ICMS_VICMSOP, NFI_ICMS_PDIF, NFI_ICMS_VICMSDIF, NFI_ICMS_PCREDSN,
        NFI_ICMS_VCREDICMSSN;
    QString NFI_ICMS_IPI_INCLUSO;
    Int NFI_ICMS_MODBCST;
    Num NFI_ICMS_PMVAST, NFI_ICMS_PREDBCST, NFI_ICMS_VBCST, NFI_ICMS_PICMSST, NFI_ICMS_VICMSST,
        NFI_ICMS_VBCSTRET, NFI_ICMS_VICMSSTRET, NFI_ICMS_PBCOP;
    QString NFI_ICMS_UFST;
    Num NFI_ICMS_VBCSTDEST, NFI_ICMS_VICMSSTDEST, NFI_ICMS_PICMSAUXILIAR;

    // Interstate sharing with the destination state
    Num NFI_ICMS_DIFAL_VBCUFDEST, NFI_ICMS_DIFAL_PFCPUFDEST, NFI_ICMS_DIFAL_PICMSUFDEST,
        NFI_ICMS_DIFAL_PICMSINTER, NFI_ICMS_DIFAL_PICMSINTERPART, NFI_ICMS_DIFAL_VFCPUFDEST,
        NFI_ICMS_DIFAL_VICMSUFDEST, NFI_ICMS_DIFAL_VICMSUFREMET;

    // IPI and returned IPI
    QString NFI_IPI_CST;
    Int NFI_IPI_TIPO_CALCULO;
    QString NFI_IPI_FRETE;
    Num NFI_IPI_VBC, NFI_IPI_PIPI, NFI_IPI_QUNID, NFI_IPI_VUNID, NFI_IPI_VIPI;
    QString NFI_IPI_CENQ, NFI_IPI_CLENQ, NFI_IPI_CSELO, NFI_IPI_CNPJPROD;
    Num NFI_IPI_QSELO, NFI_IPI_VALOR_IPI_TOTAL, NFI_IPI_PDEVOL, NFI_IPI_VIPIDEVOL;

    // PIS and COFINS with their substitution groups
    QString NFI_PIS_CST;
    Int NFI_PIS_TIPO_CALCULO;
    Num NFI_PIS_VBC, NFI_PIS_PPIS, NFI_PIS_QBCPROD, NFI_PIS_VALIQPROD, NFI_PIS_VPIS;
    Int NFI_PISST_TIPO_CALCULO;
    Num NFI_PISST_VBC, NFI_PISST_PPIS, NFI_PISST_QBCPROD, NFI_PISST_VALIQPROD, NFI_PISST_VPIS;
    QString NFI_COFINS_CST;
    Int NFI_COFINS_TIPO_CALCULO;
    Num NFI_COFINS_VBC, NFI_COFINS_PCOFINS, NFI_COFINS_QBCPROD, NFI_COFINS_VALIQPROD,
        NFI_COFINS_VCOFINS;
    Int NFI_COFINSST_TIPO_CALCULO;
    Num NFI_COFINSST_VBC, NFI_COFINSST_PCOFINS, NFI_COFINSST_QBCPROD, NFI_COFINSST_VALIQPROD,
        NFI_COFINSST_VCOFINS;

    // ISSQN
    Num NFI_ISSQN_VBC, NFI_ISSQN_VALIQ, NFI_ISSQN_VISSQN;
    Int NFI_ISSQN_CMUNFG;
    QString NFI_ISSQN_CLISTSERV, NFI_ISSQN_CSITTRIB;
    Num NFI_ISSQN_VDEDUCAO, NFI_ISSQN_VOUTRO, NFI_ISSQN_VDESCINCOND, NFI_ISSQN_VDESCCOND,
        NFI_ISSQN_VISSRET;
    Int NFI_ISSQN_INDISS;
    QString NFI_ISSQN_CSERVICO;
    Int NFI_ISSQN_CMUN, NFI_ISSQN_CPAIS;
    QString NFI_ISSQN_NPROCESSO;
    Int NFI_ISSQN_INDINCENTIVO;
};

// One column of the item: its name and where it lives in ItemNotaFiscal.
struct ColunaItem {
    const char* nome;
    std::variant<Num ItemNotaFiscal::*, Int ItemNotaFiscal::*, QString ItemNotaFiscal::*> membro;

    void Limpar(ItemNotaFiscal& item) const;
    bool Nulo(const ItemNotaFiscal& item) const;
    QVariant Ler(const ItemNotaFiscal& item) const;   // invalid QVariant when null
    void Definir(ItemNotaFiscal& item, const QVariant& valor) const;
};

// Every column of ItemNotaFiscal, in declaration order.
const std::vector<ColunaItem>& ColunasItem();
// The column by name (case-insensitive); nullptr when the item does not hold it.
const ColunaItem* ColunaPorNome(const QString& nome);
// Blanks the named columns (a name the item does not hold raises std::logic_error: the tables of
// the tax routines are code, so a typo is a fault of ours).
void LimparColunas(ItemNotaFiscal& item, std::initializer_list<const char*> nomes);

// Copies between the item and a row whose values are addressed by column name without regard to
// case (a dataset's current row, the parameters of an insert statement). Reading skips what the
// row does not hold; writing to a map writes every column of the item.
ItemNotaFiscal ItemDeMapa(const QVariantMap& valores);
void ItemParaMapa(const ItemNotaFiscal& item, QVariantMap& valores);
ItemNotaFiscal ItemDeDataSet(const db::DataSet& ds);
// Writes every column the dataset has that differs from what it holds (the dataset must be in
// insert or edit state).
void ItemParaDataSet(const ItemNotaFiscal& item, db::DataSet& ds);

} // namespace zel::fiscal
