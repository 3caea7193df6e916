/*
 * Writes the inventory block of the EFD text from records the caller builds in memory. Each
 * creation call hangs a record under the last one of its parent type, so parents must be created
 * first. Writing then walks the tree depth first, and QTD_LIN_H grows by one for each line until
 * H990 prints it. The layout version and the period decide which fields and records appear, so
 * block 0 and this block's dates must be set before writing.
 */
#include "sped/efd/efd_bloco_h.h"

#include "sped/efd/efd_bloco_0.h"

namespace {

// The motive of the inventory and the H020 records exist from version 104 for periods from July 2012;
// the item's value for income tax from January 2015.
const QDate Inicio2012Julho(2012, 7, 1);
const QDate Inicio2015(2015, 1, 1);

QString CodigoMotInv(TVorqMotInv v)
{
    // The enumeration's ordinal is the index, so both must keep the same order: ordinal 2 gives
    // "03", while ordinal 5 or above falls back to "01".
    static const char* const codigos[] = {"01", "02", "03", "04", "05"};
    return int(v) < int(std::size(codigos)) ? QLatin1String(codigos[v]) : QStringLiteral("01");
}

} // namespace

bool TRegistroH010List::LocalizaRegistro(const QString& AValue) const
{
    for (const TRegistroH010* r : *this)
        if (r->COD_ITEM == AValue)
            return true;
    return false;
}

TBloco_H::TBloco_H()
{
    CriaRegistros();
}

TBloco_H::~TBloco_H() = default;

void TBloco_H::CriaRegistros()
{
    FRegistroH001 = std::make_unique<TRegistroH001>();
    FRegistroH990 = std::make_unique<TRegistroH990>();
}

void TBloco_H::LimpaRegistros()
{
    // Replaces both root records, so a pointer taken earlier from RegistroH001() or RegistroH990()
    // no longer holds.
    CriaRegistros();
    Conteudo.clear();
    RegistroH005Count = RegistroH010Count = RegistroH020Count = 0;
}

int TBloco_H::ContagemRegistro(const QString& REG) const
{
    using B = TBloco_H;
    return ContagemPorTabela<B>(*this, REG, {
        {"H005", &B::RegistroH005Count}, {"H010", &B::RegistroH010Count}, {"H020", &B::RegistroH020Count},
    });
}

// ---- Record creation ----------------------------------------------------------------------

TRegistroH005* TBloco_H::RegistroH005New() { return FRegistroH001->RegistroH005.New(); }

TRegistroH010* TBloco_H::RegistroH010New()
{
    return UltimoPai(FRegistroH001->RegistroH005, "H010", "H005")->RegistroH010.New();
}

// Tests only the nearest parent: without any H005, the list's index error.
TRegistroH020* TBloco_H::RegistroH020New()
{
    return UltimoPai(FRegistroH001->RegistroH005.Ultimo()->RegistroH010, "H020", "H010")->RegistroH020.New();
}

// ---- Writing ------------------------------------------------------------------------------

void TBloco_H::Linha(const QString& ALinha)
{
    Add(ALinha);
    FRegistroH990->QTD_LIN_H += 1;
}

void TBloco_H::WriteRegistroH001()
{
    Add(LFill(QStringLiteral("H001")) + LFill(int(FRegistroH001->IND_MOV), 0));
    // H001 starts as imSemDados and RegistroH005New does not switch it: unless the caller sets
    // imComDados, the records are skipped silently.
    if (FRegistroH001->IND_MOV == imComDados)
        WriteRegistroH005();
    FRegistroH990->QTD_LIN_H += 1;
}

void TBloco_H::WriteRegistroH005()
{
    const bool comMotivo = Bloco_0()->Registro0000()->COD_VER >= vlVersao104 && DT_FIN >= Inicio2012Julho;
    for (const TRegistroH005* r : FRegistroH001->RegistroH005) {
        QString l = LFill(QStringLiteral("H005")) + LFill(r->DT_INV) + LFill(r->VL_INV, 0, 2);
        if (comMotivo)
            l += LFill(CodigoMotInv(r->MOT_INV));
        Linha(l);
        WriteRegistroH010(*r);
    }
    RegistroH005Count += FRegistroH001->RegistroH005.Count();
}

void TBloco_H::WriteRegistroH010(const TRegistroH005& H005)
{
    for (const TRegistroH010* r : H005.RegistroH010) {
        QString l = LFill(QStringLiteral("H010")) + LFill(r->COD_ITEM) + LFill(r->UNID) + DFill(r->QTD, 3)
                    + DFill(r->VL_UNIT, 6) + LFill(r->VL_ITEM, 0, 2) + LFill(int(r->IND_PROP), 0)
                    + LFill(r->COD_PART) + LFill(r->TXT_COMPL) + LFill(r->COD_CTA);
        // Only the period's start decides here, not the version: from 01/01/2015 the line gains a
        // last field, before that it ends at COD_CTA.
        if (DT_INI >= Inicio2015)
            l += LFill(r->VL_ITEM_IR, 0, 2);
        Linha(l);
        WriteRegistroH020(*r);
    }
    RegistroH010Count += H005.RegistroH010.Count();
}

// Before version 104 or July 2012 an item's H020 records are neither written nor counted.
void TBloco_H::WriteRegistroH020(const TRegistroH010& H010)
{
    if (Bloco_0()->Registro0000()->COD_VER < vlVersao104 || DT_INI < Inicio2012Julho)
        return;
    for (const TRegistroH020* r : H010.RegistroH020)
        Linha(LFill(QStringLiteral("H020")) + LFill(r->CST_ICMS) + LFill(r->BC_ICMS, 0, 2) + LFill(r->VL_ICMS, 0, 2));
    RegistroH020Count += H010.RegistroH020.Count();
}

void TBloco_H::WriteRegistroH990()
{
    // Counts itself before printing: H001, one H005 and two H010 make 4, so H990 shows 5.
    FRegistroH990->QTD_LIN_H += 1;
    Add(LFill(QStringLiteral("H990")) + LFill(FRegistroH990->QTD_LIN_H, 0));
}
