/*
 * Builds and writes block E: the New methods hang each record under the last parent created, and
 * the write methods walk the resulting tree depth first, turning it into delimited lines.
 * WriteRegistroE001 takes the layout version from record 0000 and passes it on, since the version
 * and the period dates decide which records and columns exist. Lines of the tree go through Linha,
 * which keeps the running total that WriteRegistroE990 prints, so the closing has to be written
 * last. The counters per record type are raised next to the loops that write them and cleared
 * through one table.
 */
#include "sped/efd/efd_bloco_e.h"

#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_sped_fiscal.h"

namespace {

// The process origin as an integer field (E112, E230, E312): "others" and "none" are 9.
int ProcessoInteiro(TVorqOrigemProcesso v)
{
    // Relies on the enum's order: values up to opSecexRFB are printed as their ordinal, and
    // everything after it becomes 9.
    return v <= opSecexRFB ? int(v) : 9;
}

// The same as a text field (E116, E250, E316): "none" is an empty field.
QString ProcessoTexto(TVorqOrigemProcesso v)
{
    // The opNenhum test has to come first, because ProcessoInteiro would turn "none" into 9 and
    // the text field would then claim a process that does not exist.
    return v == opNenhum ? QString() : QString::number(ProcessoInteiro(v));
}

// Only odOutros is remapped; the other values are printed as their ordinal, so reordering the enum
// would change the file.
int DocumentoInteiro(TVorqOrigemDocto v) { return v == odOutros ? 9 : int(v); }

} // namespace

// FOwner may be null; SetEvento checks it before each use.
TEventsBloco_E::TEventsBloco_E(TVorqSPEDFiscal* AOwner) : TVorqComponent(AOwner), FOwner(AOwner) {}

// Keeps a copy for Evento to return and gives the handler to the live block as well. If there is
// no owner, or its block E is not a TBloco_E, the cast gives null and the handler is only stored
// here.
void TEventsBloco_E::SetEvento(TEvento AEvento, TWriteRegistroEvent Handler)
{
    // Copied rather than moved, because the same handler is moved into the block further down.
    FEventos[AEvento] = Handler;
    if (TBloco_E* e = FOwner ? dynamic_cast<TBloco_E*>(&FOwner->Bloco_E()) : nullptr) {
        // Indexed by TEvento, so the entries must follow the enum's order; a swapped pair would
        // attach handlers to the wrong moment without any compile error.
        TWriteRegistroEvent TBloco_E::*const eventos[QtdEventos] = {
            &TBloco_E::OnBeforeWriteRegistroE990, &TBloco_E::OnWriteRegistroE990, &TBloco_E::OnAfterWriteRegistroE990};
        e->*eventos[AEvento] = std::move(Handler);
    }
}

// Creates the records at once, so the New methods and the writers can use FRegistroE001 and
// FRegistroE990 without a null check.
TBloco_E::TBloco_E()
{
    CriaRegistros();
}

TBloco_E::~TBloco_E() = default;

// Shared by the constructor and LimpaRegistros. Assigning the new objects destroys the old tree,
// so pointers handed out earlier by the New methods become invalid.
void TBloco_E::CriaRegistros()
{
    FRegistroE001 = std::make_unique<TRegistroE001>();
    FRegistroE990 = std::make_unique<TRegistroE990>();
    // Taken as written until WriteRegistroE990 finds that a handler emptied the closing line.
    FE990Escrito = true;
}

namespace {
using B = TBloco_E;
// Ties each record code to its counter member, for both resetting and looking up. A new record
// type needs an entry here, or its counter would survive LimpaRegistros. E001 and E990 have no
// entry because they have no counter in this table. As a namespace-scope object, the list keeps
// its underlying array alive for the whole run.
const std::initializer_list<std::pair<const char*, int B::*>> ContadoresE = {
    {"E100", &B::RegistroE100Count}, {"E110", &B::RegistroE110Count}, {"E111", &B::RegistroE111Count},
    {"E112", &B::RegistroE112Count}, {"E113", &B::RegistroE113Count}, {"E115", &B::RegistroE115Count},
    {"E116", &B::RegistroE116Count}, {"E200", &B::RegistroE200Count}, {"E210", &B::RegistroE210Count},
    {"E220", &B::RegistroE220Count}, {"E230", &B::RegistroE230Count}, {"E240", &B::RegistroE240Count},
    {"E250", &B::RegistroE250Count}, {"E300", &B::RegistroE300Count}, {"E310", &B::RegistroE310Count},
    {"E311", &B::RegistroE311Count}, {"E312", &B::RegistroE312Count}, {"E313", &B::RegistroE313Count},
    {"E316", &B::RegistroE316Count}, {"E500", &B::RegistroE500Count}, {"E510", &B::RegistroE510Count},
    {"E520", &B::RegistroE520Count}, {"E530", &B::RegistroE530Count},
};
} // namespace

// Returns the block to its starting state for another file: fresh records, empty buffer, counters
// at 0. The line total goes with the old E990 object. Event handlers are not touched and stay
// attached.
void TBloco_E::LimpaRegistros()
{
    CriaRegistros();
    Conteudo.clear();
    for (const auto& [reg, contador] : ContadoresE)
        this->*contador = 0;
}

// Uses the same table as the reset, so a code is counted and cleared through the same member.
int TBloco_E::ContagemRegistro(const QString& REG) const
{
    return ContagemPorTabela<B>(*this, REG, ContadoresE);
}

// ---- Record creation ----------------------------------------------------------------------

TRegistroE100* TBloco_E::RegistroE100New() { return FRegistroE001->RegistroE100.New(); }
// The four top-level records hang directly from E001 and so need no parent from the caller.
TRegistroE200* TBloco_E::RegistroE200New() { return FRegistroE001->RegistroE200.New(); }
TRegistroE300* TBloco_E::RegistroE300New() { return FRegistroE001->RegistroE300.New(); }
TRegistroE500* TBloco_E::RegistroE500New() { return FRegistroE001->RegistroE500.New(); }

// Creates nothing: E110 is a member of E100, one for each, so repeated calls return the same
// record until another E100 is added. An E100 must exist first.
TRegistroE110* TBloco_E::RegistroE110New() { return &FRegistroE001->RegistroE100.Ultimo()->RegistroE110; }

// E111, E115 and E116 go under the last E100's E110: no E100 means no E110.
TRegistroE111* TBloco_E::RegistroE111New()
{
    // The list searched is that of E100, while the parent code given is E110, because the single
    // E110 has no list of its own and exists exactly when its E100 does.
    return UltimoPai(FRegistroE001->RegistroE100, "E111", "E110")->RegistroE110.RegistroE111.New();
}
TRegistroE115* TBloco_E::RegistroE115New()
{
    return UltimoPai(FRegistroE001->RegistroE100, "E115", "E110")->RegistroE110.RegistroE115.New();
}
TRegistroE116* TBloco_E::RegistroE116New()
{
    return UltimoPai(FRegistroE001->RegistroE100, "E116", "E110")->RegistroE110.RegistroE116.New();
}
TRegistroE112* TBloco_E::RegistroE112New()
{
    // Walks down from the last E100 through its E110 to the E111 list; the new E112 goes under the
    // last entry there. After a second E111 is created, later E112 and E113 records belong to that
    // one.
    auto& lista = FRegistroE001->RegistroE100.Ultimo()->RegistroE110.RegistroE111;
    return UltimoPai(lista, "E112", "E111")->RegistroE112.New();
}
TRegistroE113* TBloco_E::RegistroE113New()
{
    auto& lista = FRegistroE001->RegistroE100.Ultimo()->RegistroE110.RegistroE111;
    return UltimoPai(lista, "E113", "E111")->RegistroE113.New();
}

TRegistroE210* TBloco_E::RegistroE210New()
{
    // E210 is the parent of both E220 and E250, so it has to be created before either of them.
    return UltimoPai(FRegistroE001->RegistroE200, "E210", "E200")->RegistroE210.New();
}
TRegistroE220* TBloco_E::RegistroE220New()
{
    // Only the last E210 of the last E200 is considered. A new E200 starts with no E210, so one
    // must be added before any E220.
    return UltimoPai(FRegistroE001->RegistroE200.Ultimo()->RegistroE210, "E220", "E210")->RegistroE220.New();
}
TRegistroE250* TBloco_E::RegistroE250New()
{
    return UltimoPai(FRegistroE001->RegistroE200.Ultimo()->RegistroE210, "E250", "E210")->RegistroE250.New();
}
TRegistroE230* TBloco_E::RegistroE230New()
{
    // Three levels must already exist, E200, E210 and E220, and the last one at each level is
    // taken.
    auto& lista = FRegistroE001->RegistroE200.Ultimo()->RegistroE210.Ultimo()->RegistroE220;
    return UltimoPai(lista, "E230", "E220")->RegistroE230.New();
}
TRegistroE240* TBloco_E::RegistroE240New()
{
    auto& lista = FRegistroE001->RegistroE200.Ultimo()->RegistroE210.Ultimo()->RegistroE220;
    return UltimoPai(lista, "E240", "E220")->RegistroE240.New();
}

TRegistroE310* TBloco_E::RegistroE310New()
{
    return UltimoPai(FRegistroE001->RegistroE300, "E310", "E300")->RegistroE310.New();
}
TRegistroE311* TBloco_E::RegistroE311New()
{
    // Follows the same path as E316 below: both are children of the last E310 in the last E300.
    return UltimoPai(FRegistroE001->RegistroE300.Ultimo()->RegistroE310, "E311", "E310")->RegistroE311.New();
}
TRegistroE316* TBloco_E::RegistroE316New()
{
    return UltimoPai(FRegistroE001->RegistroE300.Ultimo()->RegistroE310, "E316", "E310")->RegistroE316.New();
}
TRegistroE312* TBloco_E::RegistroE312New()
{
    // Reaches the E311 list through the last E300 and its last E310; the adjustment must have been
    // created before its E312 or E313 details.
    auto& lista = FRegistroE001->RegistroE300.Ultimo()->RegistroE310.Ultimo()->RegistroE311;
    return UltimoPai(lista, "E312", "E311")->RegistroE312.New();
}
TRegistroE313* TBloco_E::RegistroE313New()
{
    auto& lista = FRegistroE001->RegistroE300.Ultimo()->RegistroE310.Ultimo()->RegistroE311;
    return UltimoPai(lista, "E313", "E311")->RegistroE313.New();
}

TRegistroE510* TBloco_E::RegistroE510New()
{
    // E510 and E520 are siblings under E500, so they can be created in either order; the writer
    // puts all E510 lines first anyway.
    return UltimoPai(FRegistroE001->RegistroE500, "E510", "E500")->RegistroE510.New();
}
TRegistroE520* TBloco_E::RegistroE520New()
{
    return UltimoPai(FRegistroE001->RegistroE500, "E520", "E500")->RegistroE520.New();
}
TRegistroE530* TBloco_E::RegistroE530New()
{
    // Goes under the last E520 of the last E500, not under E500 itself.
    return UltimoPai(FRegistroE001->RegistroE500.Ultimo()->RegistroE520, "E530", "E520")->RegistroE530.New();
}

// ---- Writing ------------------------------------------------------------------------------

void TBloco_E::Linha(const QString& ALinha)
{
    Add(ALinha);
    // Every line added through here counts toward E990. Lines added with Add directly, such as
    // E001, must raise the total themselves.
    FRegistroE990->QTD_LIN_E += 1;
}

// Lines of the Before and After handlers are closed by the delimiter and counted nowhere.
void TBloco_E::LinhaExtra(const TWriteRegistroEvent& Evento)
{
    if (!Evento)
        return;
    // Starts empty, so a handler that leaves it alone adds no line. Going through Add instead of
    // Linha is what keeps these lines out of the total.
    QString linha;
    Evento(linha);
    if (!linha.isEmpty())
        Add(linha);
}

// Shared by E111, E220 and E311, which have the same four columns and differ only in the code
// passed as REG. A column added here would change all three.
QString TBloco_E::Ajuste(const char* REG, const TRegistroAjusteE& r) const
{
    return LFill(QString::fromLatin1(REG)) + LFill(r.COD_AJ_APUR) + LFill(r.DESCR_COMPL_AJ) + LFill(r.VL_AJ_APUR, 0, 2);
}

// Shared by E112, E230 and E312. The origin is written as a number here, so "none" comes out as 9,
// in contrast with the empty field in Obrigacao.
QString TBloco_E::Processo(const char* REG, const TRegistroProcessoE& r) const
{
    return LFill(QString::fromLatin1(REG)) + LFill(r.NUM_DA) + LFill(r.NUM_PROC) + LFill(ProcessoInteiro(r.IND_PROC), 0)
         + LFill(r.PROC) + LFill(r.TXT_COMPL);
}

// Shared by E116, E250 and E316. ComMesRef decides whether the last column exists at all: when
// false the column is left out, not written empty, because older layouts have one field fewer.
QString TBloco_E::Obrigacao(const char* REG, const TRegistroObrigacaoE& r, bool ComMesRef) const
{
    QString l = LFill(QString::fromLatin1(REG)) + LFill(r.COD_OR) + LFill(r.VL_OR, 0, 2) + LFill(r.DT_VCTO)
              + LFill(r.COD_REC) + LFill(r.NUM_PROC) + LFill(ProcessoTexto(r.IND_PROC)) + LFill(r.PROC)
              + LFill(r.TXT_COMPL);
    if (ComMesRef)
        l += LFill(r.MES_REF);
    return l;
}

void TBloco_E::WriteRegistroE001()
{
    Add(LFill(QStringLiteral("E001")) + LFill(int(FRegistroE001->IND_MOV), 0));
    // With any other IND_MOV only the opening line is written, even if the lists hold records, so
    // callers must set it to imComDados after filling them.
    if (FRegistroE001->IND_MOV == imComDados) {
        // Read at writing time, so COD_VER in record 0000 must be set before the block is opened.
        const TVorqCodVer versao = Bloco_0()->Registro0000()->COD_VER;
        WriteRegistroE100(versao);
        WriteRegistroE200(versao);
        // An equality test on two versions: under any other one the E300 records are skipped and
        // their counters do not move.
        if (versao == vlVersao109 || versao == vlVersao110) // layouts "010" and "011"
            WriteRegistroE300();
        WriteRegistroE500();
    }
    // Accounts for the E001 line, which went through Add. The total does not depend on this being
    // done last, as it is printed only in E990.
    FRegistroE990->QTD_LIN_E += 1;
}

void TBloco_E::WriteRegistroE100(TVorqCodVer Versao)
{
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    // Obligations exist from layout "003" and carry MES_REF from "004".
    const bool comObrigacoes = Versao >= vlVersao102, comMesRef = Versao >= vlVersao103;
    // DT_INI here is the block's own start date, not the one in each E100. Version vlVersao102
    // puts the key between DT_DOC and COD_ITEM whatever the date. For the others, a start of
    // 2017-01-01 puts it after VL_AJ_ITEM, and a start of 2016-12-31 leaves the column out.
    const bool chaveNoMeio = Versao == vlVersao102, chaveNoFim = DT_INI >= QDate(2017, 1, 1);
    for (const TRegistroE100* r : FRegistroE001->RegistroE100) {
        Linha(LFill(QStringLiteral("E100")) + LFill(r->DT_INI) + LFill(r->DT_FIN));
        const TRegistroE110& e = r->RegistroE110;
        // The order of these fourteen amounts is the column order of the line, so it must not be
        // rearranged.
        Linha(LFill(QStringLiteral("E110")) + money(e.VL_TOT_DEBITOS) + money(e.VL_AJ_DEBITOS)
              + money(e.VL_TOT_AJ_DEBITOS) + money(e.VL_ESTORNOS_CRED) + money(e.VL_TOT_CREDITOS)
              + money(e.VL_AJ_CREDITOS) + money(e.VL_TOT_AJ_CREDITOS) + money(e.VL_ESTORNOS_DEB)
              + money(e.VL_SLD_CREDOR_ANT) + money(e.VL_SLD_APURADO) + money(e.VL_TOT_DED) + money(e.VL_ICMS_RECOLHER)
              + money(e.VL_SLD_CREDOR_TRANSPORTAR) + money(e.DEB_ESP));
        // Raised by one for each E100, as E110 is a single member with no list to count.
        RegistroE110Count += 1;
        for (const TRegistroE111* a : e.RegistroE111) {
            Linha(Ajuste("E111", *a));
            // All E112 lines of an adjustment come before its E113 lines, and both before the next
            // E111, so each detail stays under its own parent.
            for (const TRegistroE112* p : a->RegistroE112)
                Linha(Processo("E112", *p));
            RegistroE112Count += a->RegistroE112.Count();
            for (const TRegistroE113* d : a->RegistroE113) {
                QString l = LFill(QStringLiteral("E113")) + LFill(d->COD_PART) + LFill(d->COD_MOD) + LFill(d->SER)
                          + LFill(d->SUB) + LFill(d->NUM_DOC) + LFill(d->DT_DOC);
                if (chaveNoMeio)
                    l += LFill(d->CHV_NFE) + LFill(d->COD_ITEM) + money(d->VL_AJ_ITEM);
                else
                    l += LFill(d->COD_ITEM) + money(d->VL_AJ_ITEM) + (chaveNoFim ? LFill(d->CHV_NFE) : QString());
                Linha(l);
            }
            RegistroE113Count += a->RegistroE113.Count();
        }
        RegistroE111Count += e.RegistroE111.Count();
        for (const TRegistroE115* x : e.RegistroE115)
            Linha(LFill(QStringLiteral("E115")) + LFill(x->COD_INF_ADIC) + money(x->VL_INF_ADIC)
                  + LFill(x->DESCR_COMPL_AJ));
        RegistroE115Count += e.RegistroE115.Count();
        // The counter is inside the condition with the lines, so for versions before vlVersao102
        // the E116 records are neither written nor counted.
        if (comObrigacoes) {
            for (const TRegistroE116* o : e.RegistroE116)
                Linha(Obrigacao("E116", *o, comMesRef));
            RegistroE116Count += e.RegistroE116.Count();
        }
    }
    // Added after the loop from the list size, which equals the number of E100 lines because the
    // loop skips none.
    RegistroE100Count += FRegistroE001->RegistroE100.Count();
}

void TBloco_E::WriteRegistroE200(TVorqCodVer Versao)
{
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    const bool comObrigacoes = Versao >= vlVersao102, comMesRef = Versao >= vlVersao103;
    // Here the key depends on the version alone, not on the date as in E113. With vlVersao102 the
    // E240 line has the key and E250 lacks MES_REF; with vlVersao103 the key is gone and MES_REF
    // appears.
    const bool comChave = Versao <= vlVersao102;
    for (const TRegistroE200* r : FRegistroE001->RegistroE200) {
        Linha(LFill(QStringLiteral("E200")) + LFill(r->UF) + LFill(r->DT_INI) + LFill(r->DT_FIN));
        for (const TRegistroE210* s : r->RegistroE210) {
            // IND_MOV_ST is the movement flag of this E210 alone and does not affect whether its
            // children are written.
            Linha(LFill(QStringLiteral("E210")) + LFill(int(s->IND_MOV_ST), 0) + money(s->VL_SLD_CRED_ANT_ST)
                  + money(s->VL_DEVOL_ST) + money(s->VL_RESSARC_ST) + money(s->VL_OUT_CRED_ST)
                  + money(s->VL_AJ_CREDITOS_ST) + money(s->VL_RETENCAO_ST) + money(s->VL_OUT_DEB_ST)
                  + money(s->VL_AJ_DEBITOS_ST) + money(s->VL_SLD_DEV_ANT_ST) + money(s->VL_DEDUCOES_ST)
                  + money(s->VL_ICMS_RECOL_ST) + money(s->VL_SLD_CRED_ST_TRANSPORTAR) + money(s->DEB_ESP_ST));
            for (const TRegistroE220* a : s->RegistroE220) {
                Linha(Ajuste("E220", *a));
                for (const TRegistroE230* p : a->RegistroE230)
                    Linha(Processo("E230", *p));
                RegistroE230Count += a->RegistroE230.Count();
                for (const TRegistroE240* d : a->RegistroE240)
                    Linha(LFill(QStringLiteral("E240")) + LFill(d->COD_PART) + LFill(d->COD_MOD) + LFill(d->SER)
                          + LFill(d->SUB) + LFill(d->NUM_DOC) + LFill(d->DT_DOC)
                          + (comChave ? LFill(d->CHV_NFE) : QString()) + LFill(d->COD_ITEM) + money(d->VL_AJ_ITEM));
                RegistroE240Count += a->RegistroE240.Count();
            }
            RegistroE220Count += s->RegistroE220.Count();
            if (comObrigacoes) {
                // Obligations follow all adjustments of the same E210, so E250 lines never come
                // between an E220 and its details.
                for (const TRegistroE250* o : s->RegistroE250)
                    Linha(Obrigacao("E250", *o, comMesRef));
                RegistroE250Count += s->RegistroE250.Count();
            }
        }
        RegistroE210Count += r->RegistroE210.Count();
    }
    RegistroE200Count += FRegistroE001->RegistroE200.Count();
}

void TBloco_E::WriteRegistroE300()
{
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    // The FCP columns of their own exist for periods ending after 2016.
    const bool layout2017 = DT_FIN > QDate(2016, 12, 31);
    for (const TRegistroE300* r : FRegistroE001->RegistroE300) {
        Linha(LFill(QStringLiteral("E300")) + LFill(r->UF) + LFill(r->DT_INI) + LFill(r->DT_FIN));
        for (const TRegistroE310* s : r->RegistroE310) {
            QString l = LFill(QStringLiteral("E310")) + LFill(int(s->IND_MOV_DIFAL), 0);
            // The two forms read partly different fields. The 20-column one takes VL_RECOL_DIFAL
            // and VL_SLD_CRED_TRANSPORTAR_DIFAL, the older one VL_RECOL and
            // VL_SLD_CRED_TRANSPORTAR, so a caller must fill the pair that fits the period. Each
            // list is in column order, and the older one mixes the FCP totals in with the DIFAL
            // ones.
            if (layout2017)
                for (Moeda v : {s->VL_SLD_CRED_ANT_DIF, s->VL_TOT_DEBITOS_DIFAL, s->VL_OUT_DEB_DIFAL,
                                s->VL_TOT_CREDITOS_DIFAL, s->VL_OUT_CRED_DIFAL, s->VL_SLD_DEV_ANT_DIFAL,
                                s->VL_DEDUCOES_DIFAL, s->VL_RECOL_DIFAL, s->VL_SLD_CRED_TRANSPORTAR_DIFAL,
                                s->DEB_ESP_DIFAL, s->VL_SLD_CRED_ANT_FCP, s->VL_TOT_DEB_FCP, s->VL_OUT_DEB_FCP,
                                s->VL_TOT_CRED_FCP, s->VL_OUT_CRED_FCP, s->VL_SLD_DEV_ANT_FCP, s->VL_DEDUCOES_FCP,
                                s->VL_RECOL_FCP, s->VL_SLD_CRED_TRANSPORTAR_FCP, s->DEB_ESP_FCP})
                    l += money(v);
            else
                for (Moeda v : {s->VL_SLD_CRED_ANT_DIF, s->VL_TOT_DEBITOS_DIFAL, s->VL_OUT_DEB_DIFAL, s->VL_TOT_DEB_FCP,
                                s->VL_TOT_CREDITOS_DIFAL, s->VL_TOT_CRED_FCP, s->VL_OUT_CRED_DIFAL,
                                s->VL_SLD_DEV_ANT_DIFAL, s->VL_DEDUCOES_DIFAL, s->VL_RECOL, s->VL_SLD_CRED_TRANSPORTAR,
                                s->DEB_ESP_DIFAL})
                    l += money(v);
            Linha(l);
            for (const TRegistroE311* a : s->RegistroE311) {
                Linha(Ajuste("E311", *a));
                for (const TRegistroE312* p : a->RegistroE312)
                    Linha(Processo("E312", *p));
                RegistroE312Count += a->RegistroE312.Count();
                // The key comes before the date and is present under both versions that reach this
                // method, so E313 needs no switch like those of E113 and E240.
                for (const TRegistroE313* d : a->RegistroE313)
                    Linha(LFill(QStringLiteral("E313")) + LFill(d->COD_PART) + LFill(d->COD_MOD) + LFill(d->SER)
                          + LFill(d->SUB) + LFill(d->NUM_DOC) + LFill(d->CHV_DOCe) + LFill(d->DT_DOC)
                          + LFill(d->COD_ITEM) + money(d->VL_AJ_ITEM));
                RegistroE313Count += a->RegistroE313.Count();
            }
            RegistroE311Count += s->RegistroE311.Count();
            // MES_REF is passed as true without a version test, because WriteRegistroE001 calls
            // this method only for versions that have the column.
            for (const TRegistroE316* o : s->RegistroE316)
                Linha(Obrigacao("E316", *o, true));
            RegistroE316Count += s->RegistroE316.Count();
        }
        RegistroE310Count += r->RegistroE310.Count();
    }
    RegistroE300Count += FRegistroE001->RegistroE300.Count();
}

// Takes no version: these records have the same columns in every layout this block writes.
void TBloco_E::WriteRegistroE500()
{
    const auto money = [this](Moeda v) { return LFill(v, 0, 2); };
    for (const TRegistroE500* r : FRegistroE001->RegistroE500) {
        Linha(LFill(QStringLiteral("E500")) + LFill(int(r->IND_APUR), 0) + LFill(r->DT_INI) + LFill(r->DT_FIN));
        for (const TRegistroE510* x : r->RegistroE510)
            Linha(LFill(QStringLiteral("E510")) + LFill(x->CFOP, 4) + LFill(x->CST_IPI) + money(x->VL_CONT_IPI)
                  + money(x->VL_BC_IPI) + money(x->VL_IPI));
        RegistroE510Count += r->RegistroE510.Count();
        for (const TRegistroE520* x : r->RegistroE520) {
            Linha(LFill(QStringLiteral("E520")) + money(x->VL_SD_ANT_IPI) + money(x->VL_DEB_IPI) + money(x->VL_CRED_IPI)
                  + money(x->VL_OD_IPI) + money(x->VL_OC_IPI) + money(x->VL_SC_IPI) + money(x->VL_SD_IPI));
            // E530 lines follow their own E520 at once, before the next E520.
            for (const TRegistroE530* a : x->RegistroE530)
                Linha(LFill(QStringLiteral("E530")) + LFill(int(a->IND_AJ), 0) + money(a->VL_AJ) + LFill(a->COD_AJ)
                      + LFill(DocumentoInteiro(a->IND_DOC), 0) + LFill(a->NUM_DOC) + LFill(a->DESCR_AJ));
            RegistroE530Count += x->RegistroE530.Count();
        }
        RegistroE520Count += r->RegistroE520.Count();
    }
    RegistroE500Count += FRegistroE001->RegistroE500.Count();
}

void TBloco_E::WriteRegistroE990()
{
    LinhaExtra(OnBeforeWriteRegistroE990);
    // Raised before the line is built, so that E990 counts itself: after E001, E500 and one E510
    // the total is 3 and the line says 4. A line from the Before handler is already in the buffer
    // but not in this number.
    FRegistroE990->QTD_LIN_E += 1;
    QString l = LFill(QStringLiteral("E990")) + LFill(FRegistroE990->QTD_LIN_E, 0);
    // The handler sees the finished line with the total in it, and may change or empty it.
    if (OnWriteRegistroE990)
        OnWriteRegistroE990(l);
    // A closing line the handler empties is not in the file: the file's count leaves it out.
    FE990Escrito = Add(l) >= 0;
    // Takes back the count added above, in the example from 4 to 3, so that the total handed on
    // for the whole file matches the lines really present.
    if (!FE990Escrito)
        FRegistroE990->QTD_LIN_E -= 1;
    LinhaExtra(OnAfterWriteRegistroE990);
}
