/*
 * Checks and writes the production and stock block of the EFD text. Records hang under the last
 * K100, or under the last parent of their type inside it, so the order of creation fixes the tree.
 * WriteRegistroK001 starts the walk and WriteFilhosK100 writes a K100's lists one after another,
 * while QTD_LIN_K follows the lines. Checks run during the writing, not before it: a failed one
 * throws and leaves the earlier lines in the buffer. Block 0 must hold the file's period by then,
 * and K990 must come last because it prints the running count.
 */
#include "sped/efd/efd_bloco_k.h"

#include <stdexcept>

#include "sped/efd/efd_bloco_0.h"

namespace {

// A zero (null) date is "not set"; compared as held, it comes before every real date.
bool Definida(const QDate& d) { return d.isValid(); }

// Both ends belong to the range: 31/03 lies inside 01/03 to 31/03. A null date fails against a
// real start, so this test also makes the date mandatory.
bool Dentro(const QDate& d, const QDate& inicio, const QDate& fim) { return !(d < inicio) && !(fim < d); }

// The checks' messages, in the order of the layout's rules.
[[noreturn]] void Falha(int n)
{
    // The position in this table is the number passed to Exige, counted from 1. Add new messages
    // at the end, since one put in the middle would shift the text of every check after it.
    static const char* const mensagens[] = {
        "A data inicial está fora do periodo do EFD!",
        "A data final está fora do periodo do EFD!",
        "A data do estoque deve ser igual à data final do período de apuração – campo DT_FIN do Registro K100",
        "O campo COD_PART será obrigatório conforme informação do campo IND_EST",
        "O campo DT_INI_OS será obrigatório conforme informação do campo COD_DOC_OS ou DT_FIN_OS",
        "A data deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100",
        "O campo DT_INI_OS não pode ser maior do que o campo DT_FIN_OS",
        "O campo COD_DOC_OS será obrigatório conforme informação do campo DT_INI_OS ou DT_FIN_OS",
        "O campo DT_INI_OS será obrigatório conforme informação do campo COD_DOC_OP ou DT_FIN_OP",
        "O campo COD_DOC_OP será obrigatório conforme informação do campo DT_INI_OS ou DT_FIN_OS",
        "A data de saída deve ser igual ou posterior ao início da produção, informado em DT_INI_OP do Registro K230",
        "A data de saída deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100",
        "A data do estoque que está sendo corrigido deve ser anterior à data informada no campo DT_INI do Registro K100",
    };
    throw std::runtime_error(mensagens[n - 1]);
}

// Takes the condition that must hold, not the error case. When a record breaks several rules, the
// first call in order decides which message is raised.
void Exige(bool condicao, int n)
{
    if (!condicao)
        Falha(n);
}

} // namespace

TBloco_K::TBloco_K()
{
    CriaRegistros();
}

TBloco_K::~TBloco_K() = default;

void TBloco_K::CriaRegistros()
{
    FRegistroK001 = std::make_unique<TRegistroK001>();
    FRegistroK990 = std::make_unique<TRegistroK990>();
}

void TBloco_K::LimpaRegistros()
{
    CriaRegistros();
    Conteudo.clear();
    // A new record type needs its counter here and in the table of ContagemRegistro; left out
    // here, its count would carry over into the next file.
    for (int* c : {&RegistroK100Count, &RegistroK200Count, &RegistroK210Count, &RegistroK215Count, &RegistroK220Count,
                   &RegistroK230Count, &RegistroK235Count, &RegistroK250Count, &RegistroK255Count, &RegistroK260Count,
                   &RegistroK265Count, &RegistroK270Count, &RegistroK275Count, &RegistroK280Count})
        *c = 0;
}

int TBloco_K::ContagemRegistro(const QString& REG) const
{
    using B = TBloco_K;
    return ContagemPorTabela<B>(*this, REG, {
        {"K100", &B::RegistroK100Count}, {"K200", &B::RegistroK200Count}, {"K210", &B::RegistroK210Count},
        {"K215", &B::RegistroK215Count}, {"K220", &B::RegistroK220Count}, {"K230", &B::RegistroK230Count},
        {"K235", &B::RegistroK235Count}, {"K250", &B::RegistroK250Count}, {"K255", &B::RegistroK255Count},
        {"K260", &B::RegistroK260Count}, {"K265", &B::RegistroK265Count}, {"K270", &B::RegistroK270Count},
        {"K275", &B::RegistroK275Count}, {"K280", &B::RegistroK280Count},
    });
}

// ---- Record creation ----------------------------------------------------------------------

TRegistroK100* TBloco_K::RegistroK100New() { return FRegistroK001->RegistroK100.New(); }

// Filho only names the child in the error raised when there is no K100 yet.
TRegistroK100* TBloco_K::UltimoK100(const char* Filho) const
{
    return UltimoPai(FRegistroK001->RegistroK100, Filho, "K100");
}

TRegistroK200* TBloco_K::RegistroK200New() { return UltimoK100("K200")->RegistroK200.New(); }
TRegistroK210* TBloco_K::RegistroK210New() { return UltimoK100("K210")->RegistroK210.New(); }
TRegistroK220* TBloco_K::RegistroK220New() { return UltimoK100("K220")->RegistroK220.New(); }
TRegistroK230* TBloco_K::RegistroK230New() { return UltimoK100("K230")->RegistroK230.New(); }
TRegistroK250* TBloco_K::RegistroK250New() { return UltimoK100("K250")->RegistroK250.New(); }
TRegistroK260* TBloco_K::RegistroK260New() { return UltimoK100("K260")->RegistroK260.New(); }
TRegistroK270* TBloco_K::RegistroK270New() { return UltimoK100("K270")->RegistroK270.New(); }
TRegistroK280* TBloco_K::RegistroK280New() { return UltimoK100("K280")->RegistroK280.New(); }

// The children of a K100's records test their nearest parent only: without any K100, the list's index error.
TRegistroK215* TBloco_K::RegistroK215New()
{
    // Looks only inside the last K100: once a new K100 is created, a K215 needs a new K210 there,
    // even if the previous K100 has some.
    return UltimoPai(FRegistroK001->RegistroK100.Ultimo()->RegistroK210, "K215", "K210")->RegistroK215.New();
}

TRegistroK235* TBloco_K::RegistroK235New()
{
    return UltimoPai(FRegistroK001->RegistroK100.Ultimo()->RegistroK230, "K235", "K230")->RegistroK235.New();
}

TRegistroK255* TBloco_K::RegistroK255New()
{
    return UltimoPai(FRegistroK001->RegistroK100.Ultimo()->RegistroK250, "K255", "K250")->RegistroK255.New();
}

TRegistroK265* TBloco_K::RegistroK265New()
{
    return UltimoPai(FRegistroK001->RegistroK100.Ultimo()->RegistroK260, "K265", "K260")->RegistroK265.New();
}

TRegistroK275* TBloco_K::RegistroK275New()
{
    return UltimoPai(FRegistroK001->RegistroK100.Ultimo()->RegistroK270, "K275", "K270")->RegistroK275.New();
}

// ---- Writing ------------------------------------------------------------------------------

void TBloco_K::Linha(const QString& ALinha)
{
    Add(ALinha);
    FRegistroK990->QTD_LIN_K += 1;
}

void TBloco_K::WriteRegistroK001()
{
    Add(LFill(QStringLiteral("K001")) + LFill(int(FRegistroK001->IND_MOV), 0));
    // The records go out only when the caller has set IND_MOV to imComDados; K001 starts as
    // imSemDados and RegistroK100New leaves it so.
    if (FRegistroK001->IND_MOV == imComDados)
        WriteRegistroK100();
    FRegistroK990->QTD_LIN_K += 1;
}

void TBloco_K::WriteRegistroK100()
{
    // The file's period is block 0's.
    const QDate inicio = Bloco_0()->DT_INI, fim = Bloco_0()->DT_FIN;
    for (const TRegistroK100* r : FRegistroK001->RegistroK100) {
        // Each K100 must fit inside the file's period: with a file of 01/03 to 31/03, a K100
        // ending on 01/04 stops with message 2, before its line is written.
        Exige(Dentro(r->DT_INI, inicio, fim), 1);
        Exige(Dentro(r->DT_FIN, inicio, fim), 2);
        Linha(LFill(QStringLiteral("K100")) + LFill(r->DT_INI) + LFill(r->DT_FIN));
        WriteFilhosK100(*r);
    }
    // Added once the whole list is out, so a check that throws midway leaves this counter
    // unchanged although QTD_LIN_K already includes the lines written.
    RegistroK100Count += FRegistroK001->RegistroK100.Count();
}

// Each list in the layout's order, each record checked before its line, each child list after
// its parent's line.
void TBloco_K::WriteFilhosK100(const TRegistroK100& K100)
{
    const auto txt = [this](const QString& v) { return LFill(v); };
    const auto data = [this](const QDate& d) { return LFill(d); };
    const auto dec3 = [this](double v) { return DFill(v, 3); };
    const auto inteiro = [this](int v) { return LFill(v, 0); };
    // Tests against this K100's own period, which may be narrower than the file's period checked
    // in WriteRegistroK100.
    const auto noPeriodo = [&K100](const QDate& d) { return Dentro(d, K100.DT_INI, K100.DT_FIN); };

    for (const TRegistroK200* r : K100.RegistroK200) {
        Exige(r->DT_EST == K100.DT_FIN, 3);
        // Stock that is not estPropInformantePoder must name the participant. Blanks alone count
        // as empty, but the code is written as held, without trimming.
        Exige(r->IND_EST == estPropInformantePoder || !r->COD_PART.trimmed().isEmpty(), 4);
        Linha(txt(QStringLiteral("K200")) + data(r->DT_EST) + txt(r->COD_ITEM) + dec3(r->QTD) + inteiro(r->IND_EST)
              + txt(r->COD_PART));
    }
    RegistroK200Count += K100.RegistroK200.Count();

    for (const TRegistroK210* r : K100.RegistroK210) {
        // A document number or an end date requires a start date: number "15" without a start
        // raises message 5. With all three fields empty the rule is met.
        Exige(Definida(r->DT_INI_OS) || (r->COD_DOC_OS.isEmpty() && !Definida(r->DT_FIN_OS)), 5);
        // The service may start before this K100 but not after its end, while an end date, when
        // set, must fall inside it. In a K100 for March, 20/02 to 10/03 passes.
        Exige(!(K100.DT_FIN < r->DT_INI_OS) && (!Definida(r->DT_FIN_OS) || noPeriodo(r->DT_FIN_OS)), 6);
        Exige(!(r->DT_FIN_OS < r->DT_INI_OS), 7);
        // The counterpart of the first check: either date requires the document number.
        Exige(!r->COD_DOC_OS.isEmpty() || (!Definida(r->DT_INI_OS) && !Definida(r->DT_FIN_OS)), 8);
        Linha(txt(QStringLiteral("K210")) + data(r->DT_INI_OS) + data(r->DT_FIN_OS) + txt(r->COD_DOC_OS)
              + txt(r->COD_ITEM_ORI) + dec3(r->QTD_ORI));
        for (const TRegistroK215* f : r->RegistroK215)
            Linha(txt(QStringLiteral("K215")) + txt(f->COD_ITEM_DES) + dec3(f->QTD_DES));
        // Added per parent, because each K210 has its own list: two K210 with 2 and 3 children
        // bring RegistroK215Count to 5.
        RegistroK215Count += r->RegistroK215.Count();
    }
    RegistroK210Count += K100.RegistroK210.Count();

    for (const TRegistroK220* r : K100.RegistroK220) {
        Exige(noPeriodo(r->DT_MOV), 6);
        Linha(txt(QStringLiteral("K220")) + data(r->DT_MOV) + txt(r->COD_ITEM_ORI) + txt(r->COD_ITEM_DEST)
              + dec3(r->QTD));
    }
    RegistroK220Count += K100.RegistroK220.Count();

    for (const TRegistroK230* r : K100.RegistroK230) {
        // This check and the next tie the order's number and dates together, yet allow an order
        // still open: number "77" started on 05/03 with no end date passes both.
        Exige(Definida(r->DT_INI_OP) || (r->COD_DOC_OP.isEmpty() && !Definida(r->DT_FIN_OP)), 9);
        Exige(!r->COD_DOC_OP.isEmpty() || (!Definida(r->DT_INI_OP) && !Definida(r->DT_FIN_OP)), 10);
        Linha(txt(QStringLiteral("K230")) + data(r->DT_INI_OP) + data(r->DT_FIN_OP) + txt(r->COD_DOC_OP)
              + txt(r->COD_ITEM) + dec3(r->QTD_ENC));
        for (const TRegistroK235* f : r->RegistroK235) {
            // The same day as the order's start is accepted. If the order has no start date, the
            // null date comes before any real one and the check passes.
            Exige(!(f->DT_SAIDA < r->DT_INI_OP), 11);
            Linha(txt(QStringLiteral("K235")) + data(f->DT_SAIDA) + txt(f->COD_ITEM) + dec3(f->QTD)
                  + txt(f->COD_INS_SUBST));
        }
        RegistroK235Count += r->RegistroK235.Count();
    }
    RegistroK230Count += K100.RegistroK230.Count();

    for (const TRegistroK250* r : K100.RegistroK250) {
        Exige(noPeriodo(r->DT_PROD), 6);
        Linha(txt(QStringLiteral("K250")) + data(r->DT_PROD) + txt(r->COD_ITEM) + dec3(r->QTD));
        for (const TRegistroK255* f : r->RegistroK255)
            Linha(txt(QStringLiteral("K255")) + data(f->DT_CONS) + txt(f->COD_ITEM) + dec3(f->QTD)
                  + txt(f->COD_INS_SUBST));
        RegistroK255Count += r->RegistroK255.Count();
    }
    RegistroK250Count += K100.RegistroK250.Count();

    for (const TRegistroK260* r : K100.RegistroK260) {
        // The same test as message 6, under its own number because the text speaks of the exit
        // date.
        Exige(noPeriodo(r->DT_SAIDA), 12);
        Linha(txt(QStringLiteral("K260")) + txt(r->COD_OP_OS) + txt(r->COD_ITEM) + data(r->DT_SAIDA)
              + dec3(r->QTD_SAIDA) + data(r->DT_RET) + dec3(r->QTD_RET));
        for (const TRegistroK265* f : r->RegistroK265)
            Linha(txt(QStringLiteral("K265")) + txt(f->COD_ITEM) + dec3(f->QTD_CONS) + dec3(f->QTD_RET));
        RegistroK265Count += r->RegistroK265.Count();
    }
    RegistroK260Count += K100.RegistroK260.Count();

    // K270 and K275 go out as the caller filled them, with no check; the period corrected is the
    // record's own, not the K100's.
    for (const TRegistroK270* r : K100.RegistroK270) {
        Linha(txt(QStringLiteral("K270")) + data(r->DT_INI_AP) + data(r->DT_FIN_AP) + txt(r->COD_OP_OS)
              + txt(r->COD_ITEM) + dec3(r->QTD_COR_POS) + dec3(r->QTD_COR_NEG) + txt(r->ORIGEM));
        for (const TRegistroK275* f : r->RegistroK275)
            Linha(txt(QStringLiteral("K275")) + txt(f->COD_ITEM) + dec3(f->QTD_COR_POS) + dec3(f->QTD_COR_NEG)
                  + txt(f->COD_INS_SUBST));
        RegistroK275Count += r->RegistroK275.Count();
    }
    RegistroK270Count += K100.RegistroK270.Count();

    for (const TRegistroK280* r : K100.RegistroK280) {
        // Strictly earlier: for a K100 starting on 01/03, a stock date of 28/02 passes and 01/03
        // itself raises message 13.
        Exige(r->DT_EST < K100.DT_INI, 13);
        Linha(txt(QStringLiteral("K280")) + data(r->DT_EST) + txt(r->COD_ITEM) + dec3(r->QTD_COR_POS)
              + dec3(r->QTD_COR_NEG) + inteiro(r->IND_EST) + txt(r->COD_PART));
    }
    RegistroK280Count += K100.RegistroK280.Count();
}

void TBloco_K::WriteRegistroK990()
{
    // Raised before printing so that K990 includes itself: K001, one K100 and two K200 make 4, and
    // the record shows 5.
    FRegistroK990->QTD_LIN_K += 1;
    Add(LFill(QStringLiteral("K990")) + LFill(FRegistroK990->QTD_LIN_K, 0));
}
