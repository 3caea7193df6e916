#pragma once
// A note's amounts as its NF-e writes them, for every part of the program that shows or files
// them: the NF-e itself, the editor's totals and the instalments it proposes, the EFD, the lists
// and the reports. Each item amount is taken at cents once, rounded half away from zero from the
// four places the columns keep; an amount the NF-e does not write for the kind of item (the ICMS
// and the import tax of a service item, the ISSQN of goods) counts as zero; and every total is the
// sum of its items as written. So items of 2.675, 1.005 and 10.045 make a note of 13.74 (2.68 +
// 1.01 + 10.05) everywhere, never the 13.73 of the four-place sum.
//
// The note's total is the published NF-e 4.00 layout's (the authority's check of vNF, rejection
// 610, with its technical notes 2016.002 and 2023.004):
//   vNF = vProd - vDesc - vICMSDeson + vST + vFCPST + vFrete + vSeg + vOutro + vII + vIPI
//         + vIPIDevol + vServ
// where vProd and vServ add only the items that make up the total (indTot 1) and vICMSDeson only
// the items whose exemption is deducted (indDeduzDeson 1; an item without the field, as the
// program's notes before it, deducts it). The other totals add every item. The FCP of the
// operation (vFCP, part of vICMS), the FCP withheld before (vFCPSTRet), PIS, COFINS, ISSQN and the
// monophase ICMS are not part of vNF.
//
// The same rules are given twice, once for code that holds the amounts (ValoresItemNF, TotaisNF)
// and once as SQL for the statements that add items up in the database; both come from the tables
// of valores_nota.cpp.
#include "platform/text/moeda.h"

#include <QString>

namespace zel::db {
class DataSet;
}

namespace zel::fiscal {

using zel::texto::Moeda;

// An amount as the NF-e writes it: at cents, half away from zero (2.675 is 2.68, -2.675 is -2.68).
Moeda Centavos(Moeda valor);

// The one test of a service item: an item taxed by ISSQN (NFI_TIPO_TRIBUTACAO 1; a missing column
// or NULL is goods). Its NF-e carries the ISSQN group and no ICMS, its value is the note's vServ
// and its PIS and COFINS are ISSQNtot's; every other item is goods everywhere. The SQL of this
// file tells the items apart by the same test.
bool ItemServico(const zel::db::DataSet& item);

// One item's amounts, named after the NF-e's elements.
struct ValoresItemNF {
    bool Servico = false;   // an ISSQN item (ItemServico)
    bool Total = true;      // indTot 1: its vProd is part of vProd (or vServ) and of vNF
    bool DeduzDeson = true; // indDeduzDeson 1 (or absent): its vICMSDeson is taken off vNF
    // Every item.
    Moeda vProd, vDesc, vFrete, vSeg, vOutro, vIPI, vIPIDevol, vPIS, vCOFINS, vTotTrib;
    // Goods only (the ICMS, interstate sharing and import tax groups).
    Moeda vBC, vICMS, vICMSDeson, vBCST, vST, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vII, vFCP, vFCPST, vFCPSTRet;
    // The monophase fuel ICMS (goods): quantities at four places, amounts at cents.
    Moeda qBCMono, vICMSMono, qBCMonoReten, vICMSMonoReten, qBCMonoRet, vICMSMonoRet;
    // Services only (the ISSQN group).
    Moeda vBCISS, vISS, vDeducao, vOutroISS, vDescIncond, vDescCond, vISSRet;

    // The item of a row with NOTA_FISCAL_ITEM's columns (a column missing or NULL is zero), as
    // its NF-e writes it.
    static ValoresItemNF DaLinha(const zel::db::DataSet& item);
    // Every amount at cents, and the amounts the NF-e does not write for this kind of item at zero.
    void ComoEscritos();
    // The item's part of the note total by the layout's rule above (a service's vProd is its part
    // of vServ).
    Moeda ValorNota() const;
};

// The note's totals, each the sum of its items (taken as written).
struct TotaisNF {
    // ICMSTot: the items subject to ICMS. vProd, vPIS and vCOFINS add the goods alone (a service's
    // value is vServ, its PIS and COFINS are ISSQNtot's); vProd the items of indTot 1 alone.
    Moeda vBC, vICMS, vICMSDeson, vBCST, vST, vProd, vFrete, vSeg, vDesc, vII, vIPI, vPIS, vCOFINS, vOutro,
        vFCPUFDest, vICMSUFDest, vICMSUFRemet, vTotTrib, vFCP, vFCPST, vFCPSTRet, vIPIDevol;
    Moeda qBCMono, vICMSMono, qBCMonoReten, vICMSMonoReten, qBCMonoRet, vICMSMonoRet;
    // By the layout's rule above.
    Moeda vNF;
    // ISSQNtot: the service items' (vServ those of indTot 1).
    Moeda vServ, vBCISS, vISS, vPISServ, vCOFINSServ, vDeducao, vOutroISS, vDescIncond, vDescCond, vISSRet;

    void Somar(const ValoresItemNF& item);
    // The totals a note taken from outside keeps as written (NOTA_FISCAL's NFE_TOT_* columns of its
    // row, each one not NULL) in place of the sums of its items.
    void Escritos(const zel::db::DataSet& nota);
};

// A note taken from outside is booked at the totals written in it, which may differ from the sums
// of its items within what the authority's check tolerates, or wholly where its rule does not
// apply (see fiscal/totais_documento.h). They are kept on the note's row, one column each, named
// here with the item column (or NFI_TOTAL_ICMS, vNF) SqlTotaisICMS sums it under. A note of the
// program's own, or one whose items were changed after its import, keeps none (NULL): its totals
// are its items' by the rule.
struct TotalEscrito {
    const char* coluna;   // NOTA_FISCAL's
    Moeda TotaisNF::*total;
    const char* soma;     // SqlTotaisICMS's name (or SqlSomaNota's, for ISSQNtot's)
    int casas = 2;        // places written: the monophase quantities keep four
};
extern const TotalEscrito kTotaisEscritos[];
extern const int kQuantosTotaisEscritos;
// A note taken from outside (imported from its file: NFE_TIPO_CADASTRO "I", or keeping the totals
// written in it), whose items are as the document wrote them; and whether it is still booked at
// those totals (NFE_TOT_VNF kept). Both read the note's row (a missing column counts as absent).
bool NotaDeFora(const zel::db::DataSet& nota);
bool GuardaTotaisEscritos(const zel::db::DataSet& nota);
// The note's row being edited holds no written totals any more (they were taken away).
void SemTotaisEscritos(zel::db::DataSet& nota);
// "NFE_TOT_VBC = NULL, ..." for an UPDATE that takes them away.
QString SqlSemTotaisEscritos();
// Whether a row of NOTA_FISCAL_ITEM being posted is new or changes an amount or a flag of the
// rule: then its note's written totals no longer describe its items.
bool ValoresDoItemMudaram(const zel::db::DataSet& item);

// The same in SQL, over NOTA_FISCAL_ITEM under the alias given; each is one item's value, for the
// caller to add up as it groups.
// The amount of a money column of ValoresItemNF's (or NFI_IPI_VBC, NFI_PISST_VPIS, NFI_COFINSST_VCOFINS) as
// written; any other name raises std::invalid_argument.
QString SqlValorItem(const QString& coluna, const QString& alias = QStringLiteral("I"));
// The item's part of ICMSTot's vProd (the goods' alone, of indTot 1) and of the note total vNF.
QString SqlValorProdutos(const QString& alias = QStringLiteral("I"));
// The item's vProd when it is part of the total (indTot 1), goods and services alike.
QString SqlValorMercadorias(const QString& alias = QStringLiteral("I"));
QString SqlValorNota(const QString& alias = QStringLiteral("I"));
// The note's ICMSTot as the sums of those over the items the statement groups, each under the
// item column's name (NFI_VPROD the goods' products, NFI_PISST_VPIS and NFI_COFINSST_VCOFINS the
// substitution PIS and COFINS, NFI_ICMS_DIFAL_* the interstate sharing, NFI_ICMS_VFCP*,
// NFI_IPI_VIPIDEVOL and the monophase NFI_ICMS_*MONO*), and vNF as NFI_TOTAL_ICMS.
// With `nota` (the alias of the note's row, joined to the items the statement groups by note), a
// total the note keeps as written is that figure.
QString SqlTotaisICMS(const QString& alias = QStringLiteral("I"), const QString& nota = QString());
// SUM(valor) over the items a statement groups by note, or, with `nota` (the note's alias) and a
// total `nome` SqlTotaisICMS names, the figure the note keeps as written.
QString SqlSomaNota(const QString& valor, const QString& nome, const QString& nota = QStringLiteral("N"));
// The note total vNF of the items a statement groups by note (alias `nota` joined): the written one
// a note keeps, the sum of its items' SqlValorNota otherwise.
QString SqlTotalNota(const QString& alias = QStringLiteral("I"), const QString& nota = QStringLiteral("N"));
// The value of the goods and services that make up the total (SqlValorMercadorias) of the items a
// statement groups by note, the goods at the written vProd and the services at the written vServ a
// note keeps.
QString SqlMercadoriasNota(const QString& alias = QStringLiteral("I"), const QString& nota = QStringLiteral("N"));

} // namespace zel::fiscal
