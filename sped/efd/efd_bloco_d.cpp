/*
 * Holds the records of Block D of the SPED Fiscal file as a tree under D001 and turns that tree
 * into text lines. The New methods hang a record under the most recently created parent, so
 * callers create a parent first and then its children. WriteRegistroD001 walks the tree top down,
 * each parent followed by its own children, while record counters and the line total kept in the
 * D990 record grow as it goes. WriteRegistroD990 has to come last, because it writes that total.
 * Handlers set through TEventsBloco_D can change, drop or add lines around D100, D110 and D510.
 * LimpaRegistros resets records, text and counters before the block is filled again.
 */
#include "sped/efd/efd_bloco_d.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_sped_fiscal.h"

namespace {

// The codes jump from 2 to 9, hence a table and not a cast of the enumeration. A value outside the
// four listed yields an empty string, which leaves the D130 field without a code instead of
// stopping the write.
QString CodigoFreteRedespacho(TVorqTipoFreteRedespacho v)
{
    switch (v) {
    case frSemRedespacho: return QStringLiteral("0");
    case frPorContaEmitente: return QStringLiteral("1");
    case frPorContaDestinatario: return QStringLiteral("2");
    case frOutros: return QStringLiteral("9");
    default: return QString();
    }
}

// Enumerations whose last value is written 9 and the others as their ordinal.
template <class E>
QString NoveParaUltimo(E v, E ultimo)
{
    // The caller names the last value, so an enumerator added after it would be written as its
    // ordinal and not as 9. For instance, a D161 whose IND_CARGA is ttOutros gets 9, while the
    // enumerator with ordinal 1 gets 1.
    return v == ultimo ? QStringLiteral("9") : QString::number(int(v));
}

// Shifts the ordinals up by one so that 0 stays free for assNenhum: ordinal 0 becomes 1, ordinal 1
// becomes 2, and so on. The enumeration must therefore keep its order, since the number goes
// straight into the D500 line.
int CodigoAssinante(TVorqTpAssinante v) { return v == assNenhum ? 0 : int(v) + 1; }

// Ends the write by throwing, with reg put into the message in place of %1. Lines added before the
// throw stay in the block, and the counters keep what they had reached.
[[noreturn]] void PerfilA(const char* reg)
{
    throw EVorqSPEDFiscalException(VorqUtil::TextoNativo(
        QStringLiteral("O Registro%1, não deve ser gerado em movimentações de entrada nem saída, no PerfilA")
            .arg(QLatin1String(reg))));
}

} // namespace

// Stores the code after VorqUtil has stripped its mask, so the D190 writer can use it as it
// stands. The comparison sets the incoming text against the stripped one and merely saves work: a
// masked text differs from what is stored, is stripped again and gives the same result.
void TRegistroD190::SetCFOP(const QString& Value)
{
    if (Value != FCFOP)
        FCFOP = VorqUtil::RemoverCaracteresMascara(Value);
}

TEventsBloco_D::TEventsBloco_D(TVorqSPEDFiscal* AOwner) : TVorqComponent(AOwner), FOwner(AOwner) {}

// Keeps the handler in two places: FEventos, and the matching member of the block, which is the
// one the writers call. Without an owner, or when the owner's block is not a TBloco_D, the handler
// stays in FEventos alone and no write calls it from there.
void TEventsBloco_D::SetEvento(TEvento AEvento, TWriteRegistroEvent Handler)
{
    // This copy has to come before the move at the end of the method, which empties Handler.
    FEventos[AEvento] = Handler;
    TBloco_D* d = FOwner ? dynamic_cast<TBloco_D*>(&FOwner->Bloco_D()) : nullptr;
    if (!d)
        return;
    // Indexed by AEvento, so the order here must match the enumeration: three before events, three
    // write events, three after events, each group running D100, D110, D510. Index 4, for example,
    // selects OnWriteRegistroD110. Reordering one side alone would attach handlers to the wrong
    // record.
    TWriteRegistroEvent TBloco_D::*const eventos[QtdEventos] = {
        &TBloco_D::OnBeforeWriteRegistroD100, &TBloco_D::OnBeforeWriteRegistroD110,
        &TBloco_D::OnBeforeWriteRegistroD510, &TBloco_D::OnWriteRegistroD100, &TBloco_D::OnWriteRegistroD110,
        &TBloco_D::OnWriteRegistroD510,       &TBloco_D::OnAfterWriteRegistroD100,
        &TBloco_D::OnAfterWriteRegistroD110,  &TBloco_D::OnAfterWriteRegistroD510};
    d->*eventos[AEvento] = std::move(Handler);
}

// The D001 and D990 records exist from construction on, which lets the New methods and the writers
// dereference them without a null check.
TBloco_D::TBloco_D()
{
    CriaRegistros();
}

TBloco_D::~TBloco_D() = default;

// Assigning new roots discards the former ones. The record lists under D001 go with them, and so
// does the running line total, since QTD_LIN_D lives in the D990 record.
void TBloco_D::CriaRegistros()
{
    FRegistroD001 = std::make_unique<TRegistroD001>();
    FRegistroD990 = std::make_unique<TRegistroD990>();
}

namespace {
using B = TBloco_D;
// Pairs a record code with the member that counts it, and serves both the reset and the lookup by
// code. A new counter has to be entered here too, or LimpaRegistros would leave its old value
// standing and ContagemRegistro could not find it.
const std::initializer_list<std::pair<const char*, int B::*>> ContadoresD = {
    {"D100", &B::RegistroD100Count}, {"D101", &B::RegistroD101Count}, {"D110", &B::RegistroD110Count},
    {"D120", &B::RegistroD120Count}, {"D130", &B::RegistroD130Count}, {"D140", &B::RegistroD140Count},
    {"D150", &B::RegistroD150Count}, {"D160", &B::RegistroD160Count}, {"D161", &B::RegistroD161Count},
    {"D162", &B::RegistroD162Count}, {"D170", &B::RegistroD170Count}, {"D180", &B::RegistroD180Count},
    {"D190", &B::RegistroD190Count}, {"D195", &B::RegistroD195Count}, {"D197", &B::RegistroD197Count},
    {"D300", &B::RegistroD300Count}, {"D301", &B::RegistroD301Count}, {"D310", &B::RegistroD310Count},
    {"D350", &B::RegistroD350Count}, {"D355", &B::RegistroD355Count}, {"D360", &B::RegistroD360Count},
    {"D365", &B::RegistroD365Count}, {"D370", &B::RegistroD370Count}, {"D390", &B::RegistroD390Count},
    {"D400", &B::RegistroD400Count}, {"D410", &B::RegistroD410Count}, {"D411", &B::RegistroD411Count},
    {"D420", &B::RegistroD420Count}, {"D500", &B::RegistroD500Count}, {"D510", &B::RegistroD510Count},
    {"D530", &B::RegistroD530Count}, {"D590", &B::RegistroD590Count}, {"D600", &B::RegistroD600Count},
    {"D610", &B::RegistroD610Count}, {"D690", &B::RegistroD690Count}, {"D695", &B::RegistroD695Count},
    {"D696", &B::RegistroD696Count}, {"D697", &B::RegistroD697Count},
};
} // namespace

// Needed before the block is filled a second time: the writers add to the counters and never set
// them, so a second write without this reset would pile its numbers on top of the first. Event
// handlers are left in place.
void TBloco_D::LimpaRegistros()
{
    CriaRegistros();
    Conteudo.clear();
    for (const auto& [reg, contador] : ContadoresD)
        this->*contador = 0;
}

// Looks REG up in the table of counters. These move only while the block is being written, so
// records that were created but not yet written are missing from the answer.
int TBloco_D::ContagemRegistro(const QString& REG) const
{
    return ContagemPorTabela<B>(*this, REG, ContadoresD);
}

// ---- Record creation ----------------------------------------------------------------------

TRegistroD100* TBloco_D::RegistroD100New() { return FRegistroD001->RegistroD100.New(); }
// The top-level records hang directly from D001 and need no parent. They may be created in any
// sequence relative to one another, because WriteRegistroD001 fixes the order in which the lists
// are written.
TRegistroD300* TBloco_D::RegistroD300New() { return FRegistroD001->RegistroD300.New(); }
TRegistroD350* TBloco_D::RegistroD350New() { return FRegistroD001->RegistroD350.New(); }
TRegistroD400* TBloco_D::RegistroD400New() { return FRegistroD001->RegistroD400.New(); }
TRegistroD500* TBloco_D::RegistroD500New() { return FRegistroD001->RegistroD500.New(); }
TRegistroD600* TBloco_D::RegistroD600New() { return FRegistroD001->RegistroD600.New(); }
TRegistroD695* TBloco_D::RegistroD695New() { return FRegistroD001->RegistroD695.New(); }

// Checks for the parent itself, so that a D110 without a D100 fails with a message naming both
// records and not with an index error.
TRegistroD110* TBloco_D::RegistroD110New()
{
    if (FRegistroD001->RegistroD100.Vazia())
        throw EVorqSPEDFiscalException(MensagemSemPai("D110", "D100"));
    return FRegistroD001->RegistroD100.Ultimo()->RegistroD110.New();
}

// Every other child goes under the last record of its parent's list; a missing parent is the
// list's index error.
TRegistroD101* TBloco_D::RegistroD101New() { return FRegistroD001->RegistroD100.Ultimo()->RegistroD101.New(); }
TRegistroD130* TBloco_D::RegistroD130New() { return FRegistroD001->RegistroD100.Ultimo()->RegistroD130.New(); }
TRegistroD140* TBloco_D::RegistroD140New() { return FRegistroD001->RegistroD100.Ultimo()->RegistroD140.New(); }
TRegistroD150* TBloco_D::RegistroD150New() { return FRegistroD001->RegistroD100.Ultimo()->RegistroD150.New(); }
TRegistroD160* TBloco_D::RegistroD160New() { return FRegistroD001->RegistroD100.Ultimo()->RegistroD160.New(); }
TRegistroD170* TBloco_D::RegistroD170New() { return FRegistroD001->RegistroD100.Ultimo()->RegistroD170.New(); }
TRegistroD180* TBloco_D::RegistroD180New() { return FRegistroD001->RegistroD100.Ultimo()->RegistroD180.New(); }
TRegistroD190* TBloco_D::RegistroD190New() { return FRegistroD001->RegistroD100.Ultimo()->RegistroD190.New(); }
TRegistroD195* TBloco_D::RegistroD195New() { return FRegistroD001->RegistroD100.Ultimo()->RegistroD195.New(); }
// Both steps take the last element, so creating a new D100 moves the target. If the first D100 has
// a D110 and a second D100 has none yet, a D120 requested now fails; it does not fall back to the
// D110 of the first.
TRegistroD120* TBloco_D::RegistroD120New()
{
    return FRegistroD001->RegistroD100.Ultimo()->RegistroD110.Ultimo()->RegistroD120.New();
}
// D161 and D162 share the same parent, the last D160 of the last D100, so the two kinds may be
// created in any mix until the next D160 or D100 begins.
TRegistroD161* TBloco_D::RegistroD161New()
{
    return FRegistroD001->RegistroD100.Ultimo()->RegistroD160.Ultimo()->RegistroD161.New();
}
TRegistroD162* TBloco_D::RegistroD162New()
{
    return FRegistroD001->RegistroD100.Ultimo()->RegistroD160.Ultimo()->RegistroD162.New();
}
TRegistroD197* TBloco_D::RegistroD197New()
{
    return FRegistroD001->RegistroD100.Ultimo()->RegistroD195.Ultimo()->RegistroD197.New();
}
TRegistroD301* TBloco_D::RegistroD301New() { return FRegistroD001->RegistroD300.Ultimo()->RegistroD301.New(); }
TRegistroD310* TBloco_D::RegistroD310New() { return FRegistroD001->RegistroD300.Ultimo()->RegistroD310.New(); }
TRegistroD355* TBloco_D::RegistroD355New() { return FRegistroD001->RegistroD350.Ultimo()->RegistroD355.New(); }
TRegistroD360* TBloco_D::RegistroD360New()
{
    return FRegistroD001->RegistroD350.Ultimo()->RegistroD355.Ultimo()->RegistroD360.New();
}
TRegistroD365* TBloco_D::RegistroD365New()
{
    return FRegistroD001->RegistroD350.Ultimo()->RegistroD355.Ultimo()->RegistroD365.New();
}
TRegistroD390* TBloco_D::RegistroD390New()
{
    return FRegistroD001->RegistroD350.Ultimo()->RegistroD355.Ultimo()->RegistroD390.New();
}
// The deepest path in the block: D350, D355, D365, D370. All three ancestors must have been
// created in that order, and a new one at any level redirects later D370 records to it.
TRegistroD370* TBloco_D::RegistroD370New()
{
    return FRegistroD001->RegistroD350.Ultimo()->RegistroD355.Ultimo()->RegistroD365.Ultimo()->RegistroD370.New();
}
TRegistroD410* TBloco_D::RegistroD410New() { return FRegistroD001->RegistroD400.Ultimo()->RegistroD410.New(); }
TRegistroD420* TBloco_D::RegistroD420New() { return FRegistroD001->RegistroD400.Ultimo()->RegistroD420.New(); }
TRegistroD411* TBloco_D::RegistroD411New()
{
    return FRegistroD001->RegistroD400.Ultimo()->RegistroD410.Ultimo()->RegistroD411.New();
}
TRegistroD510* TBloco_D::RegistroD510New() { return FRegistroD001->RegistroD500.Ultimo()->RegistroD510.New(); }
TRegistroD530* TBloco_D::RegistroD530New() { return FRegistroD001->RegistroD500.Ultimo()->RegistroD530.New(); }
TRegistroD590* TBloco_D::RegistroD590New() { return FRegistroD001->RegistroD500.Ultimo()->RegistroD590.New(); }
TRegistroD610* TBloco_D::RegistroD610New() { return FRegistroD001->RegistroD600.Ultimo()->RegistroD610.New(); }
TRegistroD690* TBloco_D::RegistroD690New() { return FRegistroD001->RegistroD600.Ultimo()->RegistroD690.New(); }
TRegistroD696* TBloco_D::RegistroD696New() { return FRegistroD001->RegistroD695.Ultimo()->RegistroD696.New(); }
// Follows the last D695 to its last D696. A new D695 therefore needs its own D696 before it can
// take a D697.
TRegistroD697* TBloco_D::RegistroD697New()
{
    return FRegistroD001->RegistroD695.Ultimo()->RegistroD696.Ultimo()->RegistroD697.New();
}

// ---- Writing ------------------------------------------------------------------------------

bool TBloco_D::Linha(const QString& ALinha)
{
    // A negative result from Add means that no line was stored, so the total for D990 stays as it
    // was. The return value lets callers with an event keep their own record counter in step with
    // that total.
    if (Add(ALinha) < 0)
        return false;
    FRegistroD990->QTD_LIN_D += 1;
    return true;
}

// The record's line, without its closing delimiter, through the Write event; a line the event
// empties is not added and counts nowhere.
bool TBloco_D::LinhaComEvento(QString ALinha, const TWriteRegistroEvent& Evento)
{
    // ALinha is a copy, so what the handler does to it changes the line to be stored and nothing
    // in the record or the caller. Without a handler the line goes on unchanged.
    if (Evento)
        Evento(ALinha);
    return Linha(ALinha);
}

// Gives the handler an empty text to fill and stores the result if there is any. Such lines raise
// neither QTD_LIN_D nor a record counter, and they go to Add with false as its second argument,
// unlike the record lines.
void TBloco_D::LinhaExtra(const TWriteRegistroEvent& Evento)
{
    if (!Evento)
        return;
    QString linha;
    Evento(linha);
    if (!linha.isEmpty())
        Add(linha, false);
}

void TBloco_D::WriteRegistroD001()
{
    Add(LFill(QStringLiteral("D001")) + LFill(int(FRegistroD001->IND_MOV), 0));
    // Any other IND_MOV writes the opening line alone: records already in the lists are skipped
    // without an error, and their counters do not move.
    if (FRegistroD001->IND_MOV == imComDados) {
        WriteRegistroD100();
        WriteRegistroD300();
        WriteRegistroD350();
        WriteRegistroD400();
        WriteRegistroD500();
        WriteRegistroD600();
        WriteRegistroD695();
    }
    // The opening line went in through Add and not Linha, so it is counted here by hand. The place
    // does not matter within this method, as the total is read only by WriteRegistroD990.
    FRegistroD990->QTD_LIN_D += 1;
}

void TBloco_D::WriteRegistroD100()
{
    const auto& lista = FRegistroD001->RegistroD100;
    // This event and its counterpart after the loop run once for the whole list, not once per
    // D100, and they run even when the list is empty.
    LinhaExtra(OnBeforeWriteRegistroD100);
    for (const TRegistroD100* r : lista) {
        // The situation code as text drives the rest of the line: semValor is derived from it and
        // reaches LFill with every amount of the record, and the text also decides whether CHV_CTE
        // is written.
        const QString sit = CodSitParaTexto(r->COD_SIT);
        const bool semValor = CodSitSemValor(sit);
        const auto moneyS = [&](Moeda v) { return LFill(v, 0, 2, semValor); };
        // The order of the terms is the layout of the record, so they cannot be regrouped. With
        // situation 05 the CHV_CTE field is kept but left empty, so the later fields hold their
        // positions. The freight code depends on DT_INI as well as on the record, so the period
        // must be set before writing.
        const QString l = LFill(QStringLiteral("D100")) + LFill(int(r->IND_OPER), 0) + LFill(int(r->IND_EMIT), 0)
                          + LFill(r->COD_PART) + LFill(r->COD_MOD) + LFill(sit) + LFill(r->SER) + LFill(r->SUB)
                          + LFill(r->NUM_DOC) + LFill(sit == QLatin1String("05") ? QString() : r->CHV_CTE)
                          + LFill(r->DT_DOC) + LFill(r->DT_A_P) + LFill(r->TP_CT_e) + LFill(r->CHV_CTE_REF)
                          + moneyS(r->VL_DOC) + moneyS(r->VL_DESC) + LFill(IndFrtDoPeriodo(r->IND_FRT, DT_INI))
                          + moneyS(r->VL_SERV) + moneyS(r->VL_BC_ICMS) + moneyS(r->VL_ICMS) + moneyS(r->VL_NT)
                          + LFill(r->COD_INF) + LFill(r->COD_CTA);
        // Counted line by line and not from the list size, because a handler may empty a line:
        // three records with one emptied give a count of 2.
        if (LinhaComEvento(l, OnWriteRegistroD100))
            ++RegistroD100Count;
        WriteFilhosD100(*r);
    }
    LinhaExtra(OnAfterWriteRegistroD100);
}

// Runs once per D100, which is why the counters are added to and not assigned: two D100 records
// with 3 and 2 D190 children leave RegistroD190Count at 5. The child lines carry no reference to
// their parent, so their place after the D100 line is what ties them to it.
void TBloco_D::WriteFilhosD100(const TRegistroD100& D100)
{
    const auto txt = [this](const QString& v) { return LFill(v); };
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    const auto data = [this](const QDate& d) { return LFill(d); };
    const auto inteiro = [this](int v) { return LFill(v, 0); };

    // The events around D110 run once for each D100, also for one without any D110, so a handler
    // that adds a line here adds it per document.
    LinhaExtra(OnBeforeWriteRegistroD110);
    for (const TRegistroD110* r : D100.RegistroD110) {
        if (LinhaComEvento(txt(QStringLiteral("D110")) + LFill(r->NUN_ITEM, 3) + txt(r->COD_ITEM) + money(r->VL_SERV)
                               + money(r->VL_OUT),
                           OnWriteRegistroD110))
            ++RegistroD110Count;
        // D120 has no event and its lines start with a fixed code, so nothing can empty them and
        // the size of the list serves as the count.
        for (const TRegistroD120* f : r->RegistroD120)
            Linha(txt(QStringLiteral("D120")) + txt(f->COD_MUN_ORIG) + txt(f->COD_MUN_DEST) + txt(f->VEIC_ID)
                  + txt(f->UF_ID));
        RegistroD120Count += r->RegistroD120.Count();
    }
    LinhaExtra(OnAfterWriteRegistroD110);

    for (const TRegistroD101* r : D100.RegistroD101)
        Linha(txt(QStringLiteral("D101")) + money(r->VL_FCP_UF_DEST) + money(r->VL_ICMS_UF_DEST)
              + money(r->VL_ICMS_UF_REM));
    RegistroD101Count += D100.RegistroD101.Count();

    // The redispatch freight goes through CodigoFreteRedespacho, so an unlisted value leaves an
    // empty field. UF_ID closes the line, well apart from VEIC_ID, as the layout sets the order
    // and not the kinship of the fields.
    for (const TRegistroD130* r : D100.RegistroD130)
        Linha(txt(QStringLiteral("D130")) + txt(r->COD_PART_CONSG) + txt(r->COD_PART_RED)
              + txt(CodigoFreteRedespacho(r->IND_FRT_RED)) + txt(r->COD_MUN_ORIG) + txt(r->COD_MUN_DEST)
              + txt(r->VEIC_ID) + money(r->VL_LIQ_FRT) + money(r->VL_SEC_CAT) + money(r->VL_DESP) + money(r->VL_PEDG)
              + money(r->VL_OUT) + money(r->VL_FRT) + txt(r->UF_ID));
    RegistroD130Count += D100.RegistroD130.Count();

    // VEIC_ID is written as a number here, whereas the fields of the same name in D120, D130, D150
    // and D170 are text.
    for (const TRegistroD140* r : D100.RegistroD140)
        Linha(txt(QStringLiteral("D140")) + txt(r->COD_PART_CONSG) + txt(r->COD_MUN_ORIG) + txt(r->COD_MUN_DEST)
              + txt(r->IND_VEIC) + inteiro(r->VEIC_ID) + inteiro(r->IND_NAV) + txt(r->VIAGEM) + money(r->VL_FRT_LIQ)
              + money(r->VL_DESP_PORT) + money(r->VL_DESP_CAR_DESC) + money(r->VL_OUT) + money(r->VL_FRT_BRT)
              + money(r->VL_FRT_MM));
    RegistroD140Count += D100.RegistroD140.Count();

    // IND_TFA is written as 9 for tipOutra and as its ordinal otherwise, so the order of that
    // enumeration is part of the output.
    for (const TRegistroD150* r : D100.RegistroD150)
        Linha(txt(QStringLiteral("D150")) + txt(r->COD_MUN_ORIG) + txt(r->COD_MUN_DEST) + txt(r->VEIC_ID)
              + txt(r->VIAGEM) + txt(NoveParaUltimo(r->IND_TFA, tipOutra)) + money(r->VL_PESO_TX)
              + money(r->VL_TX_TERR) + money(r->VL_TX_RED) + money(r->VL_OUT) + money(r->VL_TX_ADV));
    RegistroD150Count += D100.RegistroD150.Count();

    // Each D160 line is followed by all of its own D161 lines and then its D162 lines before the
    // next D160 starts. Splitting this into separate loops over the lists would attach the
    // children to the last D160.
    for (const TRegistroD160* r : D100.RegistroD160) {
        Linha(txt(QStringLiteral("D160")) + txt(r->DESPACHO) + txt(r->CNPJ_CPF_REM) + txt(r->IE_REM)
              + txt(r->COD_MUN_ORI) + txt(r->CNPJ_CPF_DEST) + txt(r->IE_DEST) + txt(r->COD_MUN_DEST));
        for (const TRegistroD161* f : r->RegistroD161)
            Linha(txt(QStringLiteral("D161")) + txt(NoveParaUltimo(f->IND_CARGA, ttOutros)) + txt(f->CNPJ_COL)
                  + txt(f->IE_COL) + txt(f->COD_MUN_COL) + txt(f->CNPJ_ENTG) + txt(f->IE_ENTG) + txt(f->COD_MUN_ENTG));
        RegistroD161Count += r->RegistroD161.Count();
        for (const TRegistroD162* f : r->RegistroD162)
            Linha(txt(QStringLiteral("D162")) + txt(f->COD_MOD) + txt(f->SER) + txt(f->NUM_DOC) + data(f->DT_DOC)
                  + money(f->VL_DOC) + money(f->VL_MERC) + inteiro(f->QTD_VOL) + money(f->PESO_BRT)
                  + money(f->PESO_LIQ));
        RegistroD162Count += r->RegistroD162.Count();
    }
    RegistroD160Count += D100.RegistroD160.Count();

    for (const TRegistroD170* r : D100.RegistroD170)
        Linha(txt(QStringLiteral("D170")) + txt(r->COD_PART_CONSG) + txt(r->COD_PART_RED) + txt(r->COD_MUN_ORIG)
              + txt(r->COD_MUN_DEST) + txt(r->OTM) + inteiro(r->IND_NAT_FRT) + money(r->VL_LIQ_FRT) + money(r->VL_GRIS)
              + money(r->VL_PDG) + money(r->VL_OUT) + money(r->VL_FRT) + txt(r->VEIC_ID) + txt(r->UF_ID));
    RegistroD170Count += D100.RegistroD170.Count();

    for (const TRegistroD180* r : D100.RegistroD180)
        Linha(txt(QStringLiteral("D180")) + txt(r->NUM_SEQ) + inteiro(r->IND_EMIT) + txt(r->CNPJ_EMIT) + txt(r->UF_EMIT)
              + txt(r->IE_EMIT) + txt(r->COD_MUN_ORIG) + txt(r->CNPJ_CPF_TOM) + txt(r->UF_TOM) + txt(r->IE_TOM)
              + txt(r->COD_MUN_DEST) + txt(r->COD_MOD) + txt(r->SER) + txt(r->SUB) + txt(r->NUM_DOC)
              + data(r->DT_DOC) + money(r->VL_DOC));
    RegistroD180Count += D100.RegistroD180.Count();

    // CFOP comes through its getter because the setter strips the mask on the way in; D300, D390
    // and D410 read a plain field instead. The rate uses the same format as the amounts, size 0
    // and two decimals, unlike the size 6 used for D197 and D590.
    for (const TRegistroD190* r : D100.RegistroD190)
        Linha(txt(QStringLiteral("D190")) + txt(r->CST_ICMS) + txt(r->CFOP()) + money(r->ALIQ_ICMS) + money(r->VL_OPR)
              + money(r->VL_BC_ICMS) + money(r->VL_ICMS) + money(r->VL_RED_BC) + txt(r->COD_OBS));
    RegistroD190Count += D100.RegistroD190.Count();

    for (const TRegistroD195* r : D100.RegistroD195) {
        Linha(txt(QStringLiteral("D195")) + txt(r->COD_OBS) + txt(r->TXT_COMPL));
        // ALIQ_ICMS asks for size 6 with two decimals, while the amounts beside it ask for size 0,
        // so the money helper cannot be used for it.
        for (const TRegistroD197* f : r->RegistroD197)
            Linha(txt(QStringLiteral("D197")) + txt(f->COD_AJ) + txt(f->DESCR_COMPL_AJ) + txt(f->COD_ITEM)
                  + money(f->VL_BC_ICMS) + LFill(f->ALIQ_ICMS, 6, 2) + money(f->VL_ICMS) + money(f->VL_OUTROS));
        RegistroD197Count += r->RegistroD197.Count();
    }
    RegistroD195Count += D100.RegistroD195.Count();
}

// No events take part, so the counters come from list sizes: those of D301 and D310 grow inside
// the loop, once per parent, and that of D300 once after it.
void TBloco_D::WriteRegistroD300()
{
    const auto txt = [this](const QString& v) { return LFill(v); };
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    for (const TRegistroD300* r : FRegistroD001->RegistroD300) {
        Linha(txt(QStringLiteral("D300")) + txt(r->COD_MOD) + txt(r->SER) + txt(r->SUB) + txt(r->NUM_DOC_INI)
              + txt(r->NUM_DOC_FIN) + txt(r->CST_ICMS) + txt(r->CFOP) + money(r->ALIQ_ICMS) + LFill(r->DT_DOC)
              + money(r->VL_OPR) + money(r->VL_DESC) + money(r->VL_SERV) + money(r->VL_SEG) + money(r->VL_OUT_DESP)
              + money(r->VL_BC_ICMS) + money(r->VL_ICMS) + money(r->VL_RED_BC) + txt(r->COD_OBS) + txt(r->COD_CTA));
        for (const TRegistroD301* f : r->RegistroD301)
            Linha(txt(QStringLiteral("D301")) + txt(f->NUM_DOC_CANC));
        RegistroD301Count += r->RegistroD301.Count();
        for (const TRegistroD310* f : r->RegistroD310)
            Linha(txt(QStringLiteral("D310")) + txt(f->COD_MUN_ORIG) + money(f->VL_SERV) + money(f->VL_BC_ICMS)
                  + money(f->VL_ICMS));
        RegistroD310Count += r->RegistroD310.Count();
    }
    RegistroD300Count += FRegistroD001->RegistroD300.Count();
}

void TBloco_D::WriteRegistroD350()
{
    const auto txt = [this](const QString& v) { return LFill(v); };
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    for (const TRegistroD350* r : FRegistroD001->RegistroD350) {
        Linha(txt(QStringLiteral("D350")) + txt(r->COD_MOD) + txt(r->ECF_MOD) + txt(r->ECF_FAB) + txt(r->ECF_CX));
        // D355 carries three kinds of children, written in a fixed sequence: the D360 lines, then
        // each D365 with its D370 lines, then the D390 lines.
        for (const TRegistroD355* z : r->RegistroD355) {
            Linha(txt(QStringLiteral("D355")) + LFill(z->DT_DOC) + LFill(z->CRO, 3) + LFill(z->CRZ, 6)
                  + LFill(z->NUM_COO_FIN, 6) + money(z->GT_FIN) + money(z->VL_BRT));
            for (const TRegistroD360* f : z->RegistroD360)
                Linha(txt(QStringLiteral("D360")) + money(f->VL_PIS) + money(f->VL_COFINS));
            RegistroD360Count += z->RegistroD360.Count();
            for (const TRegistroD365* f : z->RegistroD365) {
                Linha(txt(QStringLiteral("D365")) + txt(f->COD_TOT_PAR) + money(f->VLR_ACUM_TOT) + txt(f->NR_TOT)
                      + txt(f->DESCR_NR_TOT));
                for (const TRegistroD370* g : f->RegistroD370)
                    Linha(txt(QStringLiteral("D370")) + txt(g->COD_MUN_ORIG) + money(g->VL_SERV) + money(g->QTD_BILH)
                          + money(g->VL_BC_ICMS) + money(g->VL_ICMS));
                // Added inside the D365 loop because each D365 has its own list: two D365 records
                // with 2 and 1 children bring RegistroD370Count up by 3, while RegistroD365Count
                // rises by 2 once that loop ends.
                RegistroD370Count += f->RegistroD370.Count();
            }
            RegistroD365Count += z->RegistroD365.Count();
            for (const TRegistroD390* f : z->RegistroD390)
                Linha(txt(QStringLiteral("D390")) + txt(f->CST_ICMS) + txt(f->CFOP) + money(f->ALIQ_ICMS)
                      + money(f->VL_OPR) + money(f->VL_BC_ISSQN) + money(f->ALIQ_ISSQN) + money(f->VL_ISSQN)
                      + money(f->VL_BC_ICMS) + money(f->VL_ICMS) + txt(f->COD_OBS));
            RegistroD390Count += z->RegistroD390.Count();
        }
        RegistroD355Count += r->RegistroD355.Count();
    }
    RegistroD350Count += FRegistroD001->RegistroD350.Count();
}

void TBloco_D::WriteRegistroD400()
{
    const auto txt = [this](const QString& v) { return LFill(v); };
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    // The situation code is only written here. Unlike in D100 and D500, it has no influence on how
    // the amounts are formatted.
    for (const TRegistroD400* r : FRegistroD001->RegistroD400) {
        Linha(txt(QStringLiteral("D400")) + txt(r->COD_PART) + txt(r->COD_MOD) + txt(CodSitParaTexto(r->COD_SIT))
              + txt(r->SER) + txt(r->SUB) + txt(r->NUM_DOC) + LFill(r->DT_DOC) + money(r->VL_DOC) + money(r->VL_DESC)
              + money(r->VL_SERV) + money(r->VL_BC_ICMS) + money(r->VL_ICMS) + money(r->VL_PIS) + money(r->VL_COFINS)
              + txt(r->COD_CTA));
        for (const TRegistroD410* f : r->RegistroD410) {
            Linha(txt(QStringLiteral("D410")) + txt(f->COD_MOD) + txt(f->SER) + txt(f->SUB) + txt(f->NUM_DOC_INI)
                  + txt(f->NUM_DOC_FIN) + LFill(f->DT_DOC) + txt(f->CST_ICMS) + txt(f->CFOP) + money(f->ALIQ_ICMS)
                  + money(f->VL_OPR) + money(f->VL_DESC) + money(f->VL_SERV) + money(f->VL_BC_ICMS) + money(f->VL_ICMS));
            // The D411 lines must stay inside the D410 loop: they hold nothing but the cancelled
            // number, so only their position says which D410 they belong to. D420 is a child of
            // D400 and waits until all D410 groups are done.
            for (const TRegistroD411* g : f->RegistroD411)
                Linha(txt(QStringLiteral("D411")) + txt(g->NUM_DOC_CANC));
            RegistroD411Count += f->RegistroD411.Count();
        }
        RegistroD410Count += r->RegistroD410.Count();
        for (const TRegistroD420* f : r->RegistroD420)
            Linha(txt(QStringLiteral("D420")) + txt(f->COD_MUN_ORIG) + money(f->VL_SERV) + money(f->VL_BC_ICMS)
                  + money(f->VL_ICMS));
        RegistroD420Count += r->RegistroD420.Count();
    }
    RegistroD400Count += FRegistroD001->RegistroD400.Count();
}

// D590 and D696 share their fields: CST in 3 characters, CFOP in 4, the rate in size 6.
QString TBloco_D::AnaliticoD590(const char* REG, const TRegistroD590& r) const
{
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    return LFill(QString::fromLatin1(REG)) + LFill(r.CST_ICMS, 3) + LFill(r.CFOP, 4) + LFill(r.ALIQ_ICMS, 6, 2)
         + money(r.VL_OPR) + money(r.VL_BC_ICMS) + money(r.VL_ICMS) + money(r.VL_BC_ICMS_UF) + money(r.VL_ICMS_UF)
         + money(r.VL_RED_BC) + LFill(r.COD_OBS);
}

void TBloco_D::WriteRegistroD500()
{
    const auto txt = [this](const QString& v) { return LFill(v); };
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    for (const TRegistroD500* r : FRegistroD001->RegistroD500) {
        const QString sit = CodSitParaTexto(r->COD_SIT);
        const bool semValor = CodSitSemValor(sit);
        // Three money formats live side by side in this method. This one follows the situation
        // code, moneyZ passes true to LFill whatever that code is and serves PIS and COFINS, and
        // the plain money helper serves the D510 lines.
        const auto moneyS = [&](Moeda v) { return LFill(v, 0, 2, semValor); };
        const auto moneyZ = [this](Moeda v) { return LFill(v, 0, 2, true); };
        Linha(txt(QStringLiteral("D500")) + LFill(int(r->IND_OPER), 0) + LFill(int(r->IND_EMIT), 0) + txt(r->COD_PART)
              + txt(r->COD_MOD) + txt(sit) + txt(r->SER) + txt(r->SUB) + txt(r->NUM_DOC) + LFill(r->DT_DOC)
              + LFill(r->DT_A_P) + moneyS(r->VL_DOC) + moneyS(r->VL_DESC) + moneyS(r->VL_SERV) + moneyS(r->VL_SERV_NT)
              + moneyS(r->VL_TERC) + moneyS(r->VL_DA) + moneyS(r->VL_BC_ICMS) + moneyS(r->VL_ICMS) + txt(r->COD_INF)
              + moneyZ(r->VL_PIS) + moneyZ(r->VL_COFINS) + txt(r->COD_CTA)
              + LFill(CodigoAssinante(r->TP_ASSINANTE), 0, semValor));

        // Called for every D500, with or without items, like the D110 events within a D100.
        LinhaExtra(OnBeforeWriteRegistroD510);
        // The counter rises only for lines that were stored, as with D100, since the handler may
        // empty one. QTD is the one field here written with three decimals; IND_REC becomes 9 for
        // recTerceiroOutras.
        for (const TRegistroD510* f : r->RegistroD510)
            if (LinhaComEvento(txt(QStringLiteral("D510")) + txt(f->NUM_ITEM) + txt(f->COD_ITEM) + txt(f->COD_CLASS)
                                   + LFill(f->QTD, 0, 3) + txt(f->UNID) + money(f->VL_ITEM) + money(f->VL_DESC)
                                   + LFill(f->CST_ICMS, 3) + LFill(f->CFOP, 4) + money(f->VL_BC_ICMS)
                                   + money(f->ALIQ_ICMS) + money(f->VL_ICMS) + money(f->VL_BC_ICMS_UF)
                                   + money(f->VL_ICMS_UF) + txt(NoveParaUltimo(f->IND_REC, recTerceiroOutras))
                                   + txt(f->COD_PART) + money(f->VL_PIS) + money(f->VL_COFINS) + txt(f->COD_CTA),
                               OnWriteRegistroD510))
                ++RegistroD510Count;
        LinhaExtra(OnAfterWriteRegistroD510);

        // These children have no event, so their list size is their count. IND_SERV becomes 9 for
        // spOutros and its ordinal in all other cases.
        for (const TRegistroD530* f : r->RegistroD530)
            Linha(txt(QStringLiteral("D530")) + txt(NoveParaUltimo(f->IND_SERV, spOutros)) + LFill(f->DT_INI_SERV)
                  + LFill(f->DT_FIN_SERV) + txt(f->PER_FISCAL) + txt(f->COD_AREA) + txt(f->TERMINAL));
        RegistroD530Count += r->RegistroD530.Count();

        for (const TRegistroD590* f : r->RegistroD590)
            Linha(AnaliticoD590("D590", *f));
        RegistroD590Count += r->RegistroD590.Count();
    }
    RegistroD500Count += FRegistroD001->RegistroD500.Count();
}

// Not for profile A: the list is refused before any of its lines is written.
void TBloco_D::WriteRegistroD600()
{
    // Without a block 0 the profile cannot be read, and the test then yields false, so D600
    // records are written as for any profile other than A.
    const bool perfilA = Bloco_0() && Bloco_0()->Registro0000()->IND_PERFIL == pfPerfilA;
    const auto& lista = FRegistroD001->RegistroD600;
    // Tested on the list and not on the profile alone, so a profile A file without D600 records
    // passes through without an exception.
    if (perfilA && !lista.Vazia())
        PerfilA("D600");
    for (const TRegistroD600* r : lista) {
        Linha(LFill(QStringLiteral("D600")));
        if (perfilA && !r->RegistroD610.Vazia())
            PerfilA("D610");
        for (int i = 0; i < r->RegistroD610.Count(); ++i)
            Linha(LFill(QStringLiteral("D610")));
        RegistroD610Count += r->RegistroD610.Count();
        if (perfilA && !r->RegistroD690.Vazia())
            PerfilA("D690");
        for (int i = 0; i < r->RegistroD690.Count(); ++i)
            Linha(LFill(QStringLiteral("D690")));
        RegistroD690Count += r->RegistroD690.Count();
    }
    RegistroD600Count += lista.Count();
}

// Three levels, D695, D696 and D697, with each child list written directly below its parent line.
// The order numbers use size 9 and the UF of D697 size 2; the D696 line is built by the routine
// that D590 uses.
void TBloco_D::WriteRegistroD695()
{
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    for (const TRegistroD695* r : FRegistroD001->RegistroD695) {
        Linha(LFill(QStringLiteral("D695")) + LFill(r->COD_MOD) + LFill(r->SER) + LFill(r->NRO_ORD_INI, 9)
              + LFill(r->NRO_ORD_FIN, 9) + LFill(r->DT_DOC_INI) + LFill(r->DT_DOC_FIN) + LFill(r->NOM_MEST)
              + LFill(r->CHV_COD_DIG));
        for (const TRegistroD696* f : r->RegistroD696) {
            Linha(AnaliticoD590("D696", *f));
            for (const TRegistroD697* g : f->RegistroD697)
                Linha(LFill(QStringLiteral("D697")) + LFill(g->UF, 2) + money(g->VL_BC_ICMS) + money(g->VL_ICMS));
            RegistroD697Count += f->RegistroD697.Count();
        }
        RegistroD696Count += r->RegistroD696.Count();
    }
    RegistroD695Count += FRegistroD001->RegistroD695.Count();
}

void TBloco_D::WriteRegistroD990()
{
    // Raised before the line is built, so that the closing line counts itself. A block without
    // movement has 1 after D001 and becomes 2 here, and 2 is what the line states. Anything
    // written through Linha after this call would be missing from the stated total.
    FRegistroD990->QTD_LIN_D += 1;
    Add(LFill(QStringLiteral("D990")) + LFill(FRegistroD990->QTD_LIN_D, 0));
}
