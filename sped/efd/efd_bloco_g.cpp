/*
 * Builds the text lines of block G from a record tree that callers fill beforehand through the New
 * methods. Creation hangs each record under the latest one of its parent type, so the order of the
 * calls decides the nesting. Writing then walks the tree depth first, adding lines to the buffer
 * while QTD_LIN_G and the per-type counters grow. G990 has to be written last, because it prints
 * the line total gathered until then. LimpaRegistros returns tree, buffer and counters to their
 * starting state.
 */
#include "sped/efd/efd_bloco_g.h"

#include "sped/efd/efd_bloco_0.h"

namespace {

// The enum value is the index into the table, so the codes must stay in the enum's order: 0 gives
// "SI", 2 gives "IA". A value of 9 or more gives an empty string.
QString CodigoMovimentoBens(TVorqMovimentoBens v)
{
    static const char* const codigos[] = {"SI", "IM", "IA", "CI", "MC", "BA", "AT", "PE", "OT"};
    return int(v) < int(std::size(codigos)) ? QLatin1String(codigos[v]) : QString();
}

} // namespace

TBloco_G::TBloco_G()
{
    CriaRegistros();
}

TBloco_G::~TBloco_G() = default;

// Assigning the new objects destroys the old ones, so pointers taken earlier from RegistroG001()
// or RegistroG990() dangle afterwards.
void TBloco_G::CriaRegistros()
{
    FRegistroG001 = std::make_unique<TRegistroG001>();
    FRegistroG990 = std::make_unique<TRegistroG990>();
}

void TBloco_G::LimpaRegistros()
{
    // Also puts IND_MOV back to imSemDados and QTD_LIN_G to 0, so the opening indicator must be
    // set again before the next period is written.
    CriaRegistros();
    Conteudo.clear();
    RegistroG110Count = RegistroG125Count = RegistroG126Count = RegistroG130Count = RegistroG140Count = 0;
}

int TBloco_G::ContagemRegistro(const QString& REG) const
{
    using B = TBloco_G;
    // A new record type needs its counter listed here as well as in LimpaRegistros.
    return ContagemPorTabela<B>(*this, REG, {
        {"G110", &B::RegistroG110Count}, {"G125", &B::RegistroG125Count}, {"G126", &B::RegistroG126Count},
        {"G130", &B::RegistroG130Count}, {"G140", &B::RegistroG140Count},
    });
}

// ---- Record creation ----------------------------------------------------------------------

TRegistroG110* TBloco_G::RegistroG110New() { return FRegistroG001->RegistroG110.New(); }

TRegistroG125* TBloco_G::RegistroG125New()
{
    // The two names are the child and parent quoted in the error when there is no G110 yet.
    return UltimoPai(FRegistroG001->RegistroG110, "G125", "G110")->RegistroG125.New();
}

// These test only the nearest parent: without a G110 (or a G125) above it, the list's index error.
TRegistroG126* TBloco_G::RegistroG126New()
{
    return UltimoPai(FRegistroG001->RegistroG110.Ultimo()->RegistroG125, "G126", "G125")->RegistroG126.New();
}

TRegistroG130* TBloco_G::RegistroG130New()
{
    return UltimoPai(FRegistroG001->RegistroG110.Ultimo()->RegistroG125, "G130", "G125")->RegistroG130.New();
}

TRegistroG140* TBloco_G::RegistroG140New()
{
    TRegistroG125* g125 = FRegistroG001->RegistroG110.Ultimo()->RegistroG125.Ultimo();
    return UltimoPai(g125->RegistroG130, "G140", "G130")->RegistroG140.New();
}

// ---- Writing ------------------------------------------------------------------------------

void TBloco_G::Linha(const QString& ALinha)
{
    Add(ALinha);
    FRegistroG990->QTD_LIN_G += 1;
}

void TBloco_G::WriteRegistroG001()
{
    Add(LFill(QStringLiteral("G001")) + LFill(int(FRegistroG001->IND_MOV), 0));
    // The indicator decides, not the list: G110 records present under imSemDados are not written.
    if (FRegistroG001->IND_MOV == imComDados)
        WriteRegistroG110();
    FRegistroG990->QTD_LIN_G += 1;
}

// Up to version 102 G110 carries MODO_CIAP and SALDO_FN_ICMS, G125 ends with VL_PARC_APROP and
// there is no G126. Older versions, which only a caller setting a version older than the period
// can give, are written as 102.
void TBloco_G::WriteRegistroG110()
{
    const bool versao102 = Bloco_0()->Registro0000()->COD_VER < vlVersao103;
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    for (const TRegistroG110* r : FRegistroG001->RegistroG110) {
        QString l = LFill(QStringLiteral("G110")) + LFill(DT_INI) + LFill(DT_FIN);
        if (versao102)
            l += LFill(r->MODO_CIAP) + money(r->SALDO_IN_ICMS) + money(r->SALDO_FN_ICMS);
        else
            l += money(r->SALDO_IN_ICMS);
        l += money(r->SOM_PARC) + money(r->VL_TRIB_EXP) + money(r->VL_TOTAL) + DFill(double(r->IND_PER_SAI), 8)
             + money(r->ICMS_APROP) + money(r->SOM_ICMS_OC);
        Linha(l);
        WriteRegistroG125(*r, versao102);
    }
    // Counters add up across calls, since child lists are written once per parent: two G125 with 2
    // and 3 G130 take RegistroG130Count from 0 to 2 to 5.
    RegistroG110Count += FRegistroG001->RegistroG110.Count();
}

void TBloco_G::WriteRegistroG125(const TRegistroG110& G110, bool Versao102)
{
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    for (const TRegistroG125* r : G110.RegistroG125) {
        QString l = LFill(QStringLiteral("G125")) + LFill(r->COD_IND_BEM) + LFill(r->DT_MOV)
                    + LFill(CodigoMovimentoBens(r->TIPO_MOV)) + money(r->VL_IMOB_ICMS_OP)
                    + money(r->VL_IMOB_ICMS_ST) + money(r->VL_IMOB_ICMS_FRT) + money(r->VL_IMOB_ICMS_DIF)
                    + LFill(r->NUM_PARC, 3) + money(r->VL_PARC_PASS);
        if (Versao102)
            l += money(r->VL_PARC_APROP);
        Linha(l);
        // Under the 102 layout G126 records in the tree are skipped and RegistroG126Count stays
        // unchanged. Otherwise they precede the G130 of the same asset.
        if (!Versao102)
            WriteRegistroG126(*r);
        WriteRegistroG130(*r);
    }
    RegistroG125Count += G110.RegistroG125.Count();
}

void TBloco_G::WriteRegistroG126(const TRegistroG125& G125)
{
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    for (const TRegistroG126* r : G125.RegistroG126)
        Linha(LFill(QStringLiteral("G126")) + LFill(r->DT_INI) + LFill(r->DT_FIN) + LFill(r->NUM_PARC, 3)
              + money(r->VL_PARC_PASS) + money(r->VL_TRIB_OC) + money(r->VL_TOTAL)
              + DFill(double(r->IND_PER_SAI), 8) + money(r->VL_PARC_APROP));
    RegistroG126Count += G125.RegistroG126.Count();
}

void TBloco_G::WriteRegistroG130(const TRegistroG125& G125)
{
    for (const TRegistroG130* r : G125.RegistroG130) {
        Linha(LFill(QStringLiteral("G130")) + LFill(int(r->IND_EMIT), 0) + LFill(r->COD_PART) + LFill(r->COD_MOD)
              + LFill(r->SERIE) + LFill(r->NUM_DOC) + LFill(r->CHV_NFE_CTE) + LFill(r->DT_DOC));
        // Items follow their own document's line directly, before the next G130.
        WriteRegistroG140(*r);
    }
    RegistroG130Count += G125.RegistroG130.Count();
}

void TBloco_G::WriteRegistroG140(const TRegistroG130& G130)
{
    for (const TRegistroG140* r : G130.RegistroG140) {
        // Reported only: the line is written all the same.
        Check(Bloco_0()->Registro0001()->Registro0200().LocalizaRegistro(r->COD_ITEM),
              QStringLiteral("(G-G140) ITENS: O código do item \"%s\" não existe no registro 0200!"), {r->COD_ITEM});
        Linha(LFill(QStringLiteral("G140")) + LFill(r->NUM_ITEM, 3) + LFill(r->COD_ITEM));
    }
    RegistroG140Count += G130.RegistroG140.Count();
}

void TBloco_G::WriteRegistroG990()
{
    // Incremented before the line is formatted so that G990 includes itself: G001, one G110 and
    // two G125 make 4, and the line shows 5. Linha would count only after the text was built.
    FRegistroG990->QTD_LIN_G += 1;
    Add(LFill(QStringLiteral("G990")) + LFill(FRegistroG990->QTD_LIN_G, 0));
}
