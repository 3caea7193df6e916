/*
 * Holds the records of block 1 as a tree under one 1001 object and turns that tree into text
 * lines. The New methods grow the tree: top-level records go straight into 1001's lists, deeper
 * ones under the last record of each level above, so the order of creation decides the parent.
 * WriteRegistro1001 then walks the tree, adding each parent before its children and raising a
 * counter per record type, while QTD_LIN_1 in the 1990 object collects the line total.
 * WriteRegistro1990 must come after it, because it prints that total. LimpaRegistros returns tree,
 * text and counters to their starting state.
 */
#include "sped/efd/efd_bloco_1.h"

#include <stdexcept>

#include "fiscal_toolkit/util/vorq_util.h"

namespace {

// Pads with zeros on the left to two characters: 7 gives "07" and 12 gives "12". A longer number
// is kept whole, since rightJustified does not truncate unless asked to.
QString Dois(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// The enumerator's position selects the code, so the table must stay in the order of the enum. The
// codes have gaps and cannot be computed from the position: position 3 gives "04" but position 4
// gives "06".
QString CodigoConhecEmbarque(TVorqConhecEmbarque v)
{
    static const char* const codigos[] = {"01", "02", "03", "04", "06", "07", "08", "09", "10", "11", "12",
                                          "13", "14", "16", "17", "18", "19", "20", "91", "92", "93", "99"};
    // A position past the 22 entries gives an empty text instead of reading beyond the table.
    return int(v) < int(std::size(codigos)) ? QLatin1String(codigos[v]) : QString();
}

// 1 single-phase, 2 two-phase, 3 three-phase; a bill without a connection type leaves it empty.
QString CodigoLigacao(TVorqTpLigacao v)
{
    // The code is the enumerator's own numeric value, so renumbering the enum would change what is
    // written.
    return v == tlNenhum ? QString() : QString::number(int(v));
}

// Like the connection type, the voltage group is written from the enumerator's numeric value, here
// in two digits: value 3 gives "03". gtNenhum leaves the field empty.
QString CodigoGrupoTensao(TVorqGrupoTensao v)
{
    return v == gtNenhum ? QString() : Dois(int(v));
}

} // namespace

// The New and Write methods dereference both records without testing them, so they have to exist
// from construction on.
TBloco_1::TBloco_1()
{
    CriaRegistros();
}

TBloco_1::~TBloco_1() = default;

// Replacing the 1001 drops the whole tree below it, because every list hangs from that object.
// Record pointers handed out by the New methods before this call must not be used afterwards.
void TBloco_1::CriaRegistros()
{
    FRegistro1001 = std::make_unique<TRegistro1001>();
    // The line total lives in the 1990, so a new object also restarts QTD_LIN_1.
    FRegistro1990 = std::make_unique<TRegistro1990>();
}

// Needed before the block is filled again: the writers add to the text, the counters and the line
// total and never reset them, so a second run without this call would count on top of the first.
void TBloco_1::LimpaRegistros()
{
    CriaRegistros();
    Conteudo.clear();
    // The counters are reset through their addresses in one loop. A counter for a new record type
    // has to be added here as well as in the table of ContagemRegistro, or it would keep its value
    // from the previous run.
    for (int* c : {&Registro1010Count, &Registro1100Count, &Registro1105Count, &Registro1110Count,
                   &Registro1200Count, &Registro1210Count, &Registro1300Count, &Registro1310Count,
                   &Registro1320Count, &Registro1350Count, &Registro1360Count, &Registro1370Count,
                   &Registro1390Count, &Registro1391Count, &Registro1400Count, &Registro1500Count,
                   &Registro1510Count, &Registro1600Count, &Registro1700Count, &Registro1710Count,
                   &Registro1800Count, &Registro1900Count, &Registro1910Count, &Registro1920Count,
                   &Registro1921Count, &Registro1922Count, &Registro1923Count, &Registro1925Count,
                   &Registro1926Count})
        *c = 0;
}

// Maps the record code to its counter through member pointers. The figures are those of the last
// writing, not the sizes of the lists: a record created but not yet written is not included. The
// opening 1001 and closing 1990 have no entry in this table.
int TBloco_1::ContagemRegistro(const QString& REG) const
{
    using B = TBloco_1;
    return ContagemPorTabela<B>(*this, REG, {
        {"1010", &B::Registro1010Count}, {"1100", &B::Registro1100Count}, {"1105", &B::Registro1105Count},
        {"1110", &B::Registro1110Count}, {"1200", &B::Registro1200Count}, {"1210", &B::Registro1210Count},
        {"1300", &B::Registro1300Count}, {"1310", &B::Registro1310Count}, {"1320", &B::Registro1320Count},
        {"1350", &B::Registro1350Count}, {"1360", &B::Registro1360Count}, {"1370", &B::Registro1370Count},
        {"1390", &B::Registro1390Count}, {"1391", &B::Registro1391Count}, {"1400", &B::Registro1400Count},
        {"1500", &B::Registro1500Count}, {"1510", &B::Registro1510Count}, {"1600", &B::Registro1600Count},
        {"1700", &B::Registro1700Count}, {"1710", &B::Registro1710Count}, {"1800", &B::Registro1800Count},
        {"1900", &B::Registro1900Count}, {"1910", &B::Registro1910Count}, {"1920", &B::Registro1920Count},
        {"1921", &B::Registro1921Count}, {"1922", &B::Registro1922Count}, {"1923", &B::Registro1923Count},
        {"1925", &B::Registro1925Count}, {"1926", &B::Registro1926Count},
    });
}

// ---- Record creation ----------------------------------------------------------------------

TRegistro1010* TBloco_1::Registro1010New() { return FRegistro1001->Registro1010.New(); }
// Like the 1010, these top-level records need no parent other than the 1001, which exists from
// construction on. They reach the text only if IND_MOV is imComDados when WriteRegistro1001 runs.
TRegistro1100* TBloco_1::Registro1100New() { return FRegistro1001->Registro1100.New(); }
TRegistro1200* TBloco_1::Registro1200New() { return FRegistro1001->Registro1200.New(); }
TRegistro1300* TBloco_1::Registro1300New() { return FRegistro1001->Registro1300.New(); }
TRegistro1350* TBloco_1::Registro1350New() { return FRegistro1001->Registro1350.New(); }
TRegistro1390* TBloco_1::Registro1390New() { return FRegistro1001->Registro1390.New(); }
TRegistro1400* TBloco_1::Registro1400New() { return FRegistro1001->Registro1400.New(); }
TRegistro1500* TBloco_1::Registro1500New() { return FRegistro1001->Registro1500.New(); }
TRegistro1600* TBloco_1::Registro1600New() { return FRegistro1001->Registro1600.New(); }
TRegistro1700* TBloco_1::Registro1700New() { return FRegistro1001->Registro1700.New(); }
TRegistro1800* TBloco_1::Registro1800New() { return FRegistro1001->Registro1800.New(); }
TRegistro1900* TBloco_1::Registro1900New() { return FRegistro1001->Registro1900.New(); }

// Goes under the last 1100, so all the 1105 records of one 1100 must be created before the next
// 1100 is started.
TRegistro1105* TBloco_1::Registro1105New()
{
    return UltimoPai(FRegistro1001->Registro1100, "1105", "1100")->Registro1105.New();
}

// Looks for the 1105 inside the last 1100 only. After the sequence 1100, 1105, 1100, a 1110 finds
// no parent, even though the first 1100 has a 1105: the second one needs its own first.
TRegistro1110* TBloco_1::Registro1110New()
{
    TRegistro1100* r1100 = FRegistro1001->Registro1100.Ultimo(); // index error without any 1100
    return UltimoPai(r1100->Registro1105, "1110", "1105")->Registro1110.New();
}

TRegistro1210* TBloco_1::Registro1210New()
{
    return UltimoPai(FRegistro1001->Registro1200, "1210", "1200")->Registro1210.New();
}

TRegistro1310* TBloco_1::Registro1310New()
{
    return UltimoPai(FRegistro1001->Registro1300, "1310", "1300")->Registro1310.New();
}

// Two levels are resolved in different ways: the 1300 comes from the list's Ultimo, and only the
// direct parent 1310 goes through UltimoPai, which receives the record numbers of child and
// parent.
TRegistro1320* TBloco_1::Registro1320New()
{
    TRegistro1300* r1300 = FRegistro1001->Registro1300.Ultimo();
    return UltimoPai(r1300->Registro1310, "1320", "1310")->Registro1320.New();
}

TRegistro1360* TBloco_1::Registro1360New()
{
    return UltimoPai(FRegistro1001->Registro1350, "1360", "1350")->Registro1360.New();
}

// The 1360 and 1370 are siblings under the same 1350, kept in separate lists. They may be created
// in mixed order, since the writer puts all 1360 lines of a 1350 before its 1370 lines.
TRegistro1370* TBloco_1::Registro1370New()
{
    return UltimoPai(FRegistro1001->Registro1350, "1370", "1350")->Registro1370.New();
}

TRegistro1391* TBloco_1::Registro1391New()
{
    return UltimoPai(FRegistro1001->Registro1390, "1391", "1390")->Registro1391.New();
}

TRegistro1510* TBloco_1::Registro1510New()
{
    return UltimoPai(FRegistro1001->Registro1500, "1510", "1500")->Registro1510.New();
}

TRegistro1710* TBloco_1::Registro1710New()
{
    return UltimoPai(FRegistro1001->Registro1700, "1710", "1700")->Registro1710.New();
}

// Starts the path that the 1920 family follows: a new 1910 becomes the parent of every 1920
// created after it, until another 1910 or 1900 is added.
TRegistro1910* TBloco_1::Registro1910New()
{
    return UltimoPai(FRegistro1001->Registro1900, "1910", "1900")->Registro1910.New();
}

// The 1920 family needs the whole path of last records; a missing one is the list's index error.
TRegistro1920* TBloco_1::Registro1920New()
{
    return FRegistro1001->Registro1900.Ultimo()->Registro1910.Ultimo()->Registro1920.New();
}

TRegistro1921* TBloco_1::Registro1921New()
{
    return FRegistro1001->Registro1900.Ultimo()->Registro1910.Ultimo()->Registro1920.Ultimo()->Registro1921.New();
}

// Belongs to the last 1921, as does the 1923. Adding another 1921 moves the target of both, so the
// details of one adjustment are created before the next adjustment.
TRegistro1922* TBloco_1::Registro1922New()
{
    return FRegistro1001->Registro1900.Ultimo()->Registro1910.Ultimo()->Registro1920.Ultimo()->Registro1921.Ultimo()
        ->Registro1922.New();
}

TRegistro1923* TBloco_1::Registro1923New()
{
    return FRegistro1001->Registro1900.Ultimo()->Registro1910.Ultimo()->Registro1920.Ultimo()->Registro1921.Ultimo()
        ->Registro1923.New();
}

// Hangs from the 1920 and not from the 1921, so it needs no 1921 and is unaffected by how many
// were created in between. The same holds for the 1926.
TRegistro1925* TBloco_1::Registro1925New()
{
    return FRegistro1001->Registro1900.Ultimo()->Registro1910.Ultimo()->Registro1920.Ultimo()->Registro1925.New();
}

TRegistro1926* TBloco_1::Registro1926New()
{
    return FRegistro1001->Registro1900.Ultimo()->Registro1910.Ultimo()->Registro1920.Ultimo()->Registro1926.New();
}

// ---- Writing ------------------------------------------------------------------------------

void TBloco_1::Linha(const QString& ALinha)
{
    Add(ALinha);
    FRegistro1990->QTD_LIN_1 += 1;
}

// Writes the opening line and then the tree depth first, so that each child line directly follows
// the parent it belongs to. The text carries no other link between them, which is why the nesting
// of the loops must match the nesting of the records.
void TBloco_1::WriteRegistro1001()
{
    TRegistro1001& r = *FRegistro1001;
    // Added directly and not through Linha, so this line is not yet in QTD_LIN_1; the last
    // statement of the method counts it.
    Add(LFill(QStringLiteral("1001")) + LFill(int(r.IND_MOV), 0));

    // With any other IND_MOV the lists are skipped even when they hold records, and their counters
    // stay as they were. The block then has two lines, and a first 1990 after a reset prints 2.
    if (r.IND_MOV == imComDados) {
        // Short names for the field formatters, so that each record below reads as its list of
        // fields in layout order. They capture this because LFill and DFill are called on the
        // block.
        const auto txt = [this](const QString& v) { return LFill(v); };
        const auto txtN = [this](const QString& v, int n) { return LFill(v, n); };
        const auto data = [this](const QDate& d) { return LFill(d, QStringLiteral("ddmmyyyy")); };
        const auto dec3 = [this](double v) { return DFill(v, 3); };
        const auto money = [this](Moeda v) { return LFill(v, 0, 2, false, u'0'); };
        // Differs from money in the fourth argument of LFill and in taking an optional size. Only
        // the 1800 uses it; the amounts of the other records go through money.
        const auto moneyZ = [this](Moeda v, int size = 0) { return LFill(v, size, 2, true, u'0'); };
        const auto inteiro = [this](int v) { return LFill(v, 0); };
        // Numbering fields must be digits only; the value as stored is shown when not.
        const auto numeracao = [this](const QString& v, const char* msg) {
            // Blanks around the number are ignored in the test only: " 15 " is tested as "15", but
            // the caller still writes the stored text. The messages contain accented letters,
            // hence the conversion from UTF-8.
            Check(VorqUtil::EhNumero(v.trimmed()), QString::fromUtf8(msg), {v});
        };

        for (const TRegistro1010* x : r.Registro1010)
            Linha(txt(QStringLiteral("1010")) + txt(x->IND_EXP) + txt(x->IND_CCRF) + txt(x->IND_COMB)
                  + txt(x->IND_USINA) + txt(x->IND_VA) + txt(x->IND_EE) + txt(x->IND_CART) + txt(x->IND_FORM)
                  + txt(x->IND_AER));
        // Adding the list's size after the loop equals one per line, as the loop writes exactly
        // one line for each element. The other counters follow the same pattern.
        Registro1010Count += r.Registro1010.Count();

        // Three levels deep: a 1100, its first 1105 with that one's 1110 lines, then the second
        // 1105, and so on.
        for (const TRegistro1100* x : r.Registro1100) {
            Linha(txt(QStringLiteral("1100")) + inteiro(x->IND_DOC) + txt(x->NRO_DE) + data(x->DT_DE)
                  + inteiro(x->NAT_EXP) + txt(x->NRO_RE) + data(x->DT_RE) + txt(x->CHC_EMB) + data(x->DT_CHC)
                  + data(x->DT_AVB) + txt(CodigoConhecEmbarque(x->TP_CHC)) + txt(x->PAIS));
            for (const TRegistro1105* y : x->Registro1105) {
                Linha(txt(QStringLiteral("1105")) + txt(y->COD_MOD) + txt(y->SERIE) + txt(y->NUM_DOC)
                      + txt(y->CHV_NFE) + data(y->DT_DOC) + txt(y->COD_ITEM));
                for (const TRegistro1110* z : y->Registro1110)
                    Linha(txt(QStringLiteral("1110")) + txt(z->COD_PART) + txt(z->COD_MOD) + txt(z->SER)
                          + txt(z->NUM_DOC) + data(z->DT_DOC) + txt(z->CHV_NFE) + txt(z->NR_MEMO) + dec3(z->QTD)
                          + txt(z->UNID));
                // Added once per 1105, so the counter ends as the sum over all parents: two 1105
                // with 3 and 1 children bring it to 3 and then to 4.
                Registro1110Count += y->Registro1110.Count();
            }
            Registro1105Count += x->Registro1105.Count();
        }
        Registro1100Count += r.Registro1100.Count();

        for (const TRegistro1200* x : r.Registro1200) {
            Linha(txt(QStringLiteral("1200")) + txt(x->COD_AJ_APUR) + money(x->SLD_CRED) + money(x->CRED_APR)
                  + money(x->CRED_RECEB) + money(x->CRED_UTIL) + money(x->SLD_CRED_FIM));
            for (const TRegistro1210* y : x->Registro1210)
                Linha(txt(QStringLiteral("1210")) + txt(y->TIPO_UTIL) + txt(y->NR_DOC) + money(y->VL_CRED_UTIL));
            Registro1210Count += x->Registro1210.Count();
        }
        Registro1200Count += r.Registro1200.Count();

        // The volumes of the 1300, 1310 and 1320 all go through dec3, unlike the amounts of the
        // 1200 above, which use money.
        for (const TRegistro1300* x : r.Registro1300) {
            Linha(txt(QStringLiteral("1300")) + txt(x->COD_ITEM) + data(x->DT_FECH) + dec3(x->ESTQ_ABERT)
                  + dec3(x->VOL_ENTR) + dec3(x->VOL_DISP) + dec3(x->VOL_SAIDAS) + dec3(x->ESTQ_ESCR)
                  + dec3(x->VAL_AJ_PERDA) + dec3(x->VAL_AJ_GANHO) + dec3(x->FECH_FISICO));
            for (const TRegistro1310* y : x->Registro1310) {
                Linha(txt(QStringLiteral("1310")) + txt(y->NUM_TANQUE) + dec3(y->ESTQ_ABERT) + dec3(y->VOL_ENTR)
                      + dec3(y->VOL_DISP) + dec3(y->VOL_SAIDAS) + dec3(y->ESTQ_ESCR) + dec3(y->VAL_AJ_PERDA)
                      + dec3(y->VAL_AJ_GANHO) + dec3(y->FECH_FISICO));
                for (const TRegistro1320* z : y->Registro1320)
                    Linha(txt(QStringLiteral("1320")) + txt(z->NUM_BICO) + txt(z->NR_INTERV) + txt(z->MOT_INTERV)
                          + txt(z->NOM_INTERV) + txt(z->CNPJ_INTERV) + txt(z->CPF_INTERV) + dec3(z->VAL_FECHA)
                          + dec3(z->VAL_ABERT) + dec3(z->VOL_AFERI) + dec3(z->VOL_VENDAS));
                Registro1320Count += y->Registro1320.Count();
            }
            Registro1310Count += x->Registro1310.Count();
        }
        Registro1300Count += r.Registro1300.Count();

        for (const TRegistro1350* x : r.Registro1350) {
            Linha(txt(QStringLiteral("1350")) + txt(x->SERIE) + txt(x->FABRICANTE) + txt(x->MODELO)
                  + inteiro(x->TIPO_MEDICAO));
            // All the seals of this 1350 come first and its nozzles after them, whatever order
            // they were created in.
            for (const TRegistro1360* y : x->Registro1360)
                Linha(txt(QStringLiteral("1360")) + txt(y->NUM_LACRE) + data(y->DT_APLICACAO));
            Registro1360Count += x->Registro1360.Count();
            for (const TRegistro1370* y : x->Registro1370)
                Linha(txt(QStringLiteral("1370")) + txt(y->NUM_BICO) + txt(y->COD_ITEM) + txt(y->NUM_TANQUE));
            Registro1370Count += x->Registro1370.Count();
        }
        Registro1350Count += r.Registro1350.Count();

        for (const TRegistro1390* x : r.Registro1390) {
            Linha(txt(QStringLiteral("1390")) + txt(x->COD_PROD));
            // The quantities here are passed through money and not dec3, although they are not
            // amounts. Changing the formatter would change the number of decimals written.
            for (const TRegistro1391* y : x->Registro1391)
                Linha(txt(QStringLiteral("1391")) + data(y->DT_REGISTRO) + money(y->QTD_MOID) + money(y->ESTQ_INI)
                      + money(y->QTD_PRODUZ) + money(y->ENT_ANID_HID) + money(y->OUTR_ENTR) + money(y->PERDA)
                      + money(y->CONS) + money(y->SAI_ANI_HID) + money(y->SAIDAS) + money(y->ESTQ_FIN)
                      + money(y->ESTQ_INI_MEL) + money(y->PROD_DIA_MEL) + money(y->UTIL_MEL)
                      + money(y->PROD_ALC_MEL) + txt(y->OBS));
            Registro1391Count += x->Registro1391.Count();
        }
        Registro1390Count += r.Registro1390.Count();

        for (const TRegistro1400* x : r.Registro1400)
            Linha(txt(QStringLiteral("1400")) + txt(x->COD_ITEM) + txt(x->MUN) + money(x->VALOR));
        Registro1400Count += r.Registro1400.Count();

        // COD_SIT is written as its enum position, while COD_CONS is shifted by one: position 0
        // gives "00" for the former and "01" for the latter. Both depend on the order of their
        // enums.
        for (const TRegistro1500* x : r.Registro1500) {
            // Each bill's codes come from that bill alone.
            Linha(txt(QStringLiteral("1500")) + txt(x->IND_OPER) + txt(x->IND_EMIT) + txt(x->COD_PART)
                  + txt(x->COD_MOD) + txt(Dois(int(x->COD_SIT))) + txt(x->SER) + txt(x->SUB)
                  + txt(Dois(int(x->COD_CONS) + 1)) + txt(x->NUM_DOC) + data(x->DT_DOC) + data(x->DT_E_S)
                  + money(x->VL_DOC) + money(x->VL_DESC) + money(x->VL_FORN) + money(x->VL_SERV_NT)
                  + money(x->VL_TERC) + money(x->VL_DA) + money(x->VL_BC_ICMS) + money(x->VL_ICMS)
                  + money(x->VL_BC_ICMS_ST) + money(x->VL_ICMS_ST) + txt(x->COD_INF) + money(x->VL_PIS)
                  + money(x->VL_COFINS) + txt(CodigoLigacao(x->TP_LIGACAO))
                  + txt(CodigoGrupoTensao(x->COD_GRUPO_TENSAO)));
            // The CST and CFOP are passed with fixed sizes of 3 and 4, unlike the other text
            // fields of the item, which have no size.
            for (const TRegistro1510* y : x->Registro1510)
                Linha(txt(QStringLiteral("1510")) + txt(y->NUM_ITEM) + txt(y->COD_ITEM) + txt(y->COD_CLASS)
                      + dec3(y->QTD) + txt(y->UNID) + money(y->VL_ITEM) + money(y->VL_DESC) + txtN(y->CST_ICMS, 3)
                      + txtN(y->CFOP, 4) + money(y->VL_BC_ICMS) + money(y->ALIQ_ICMS) + money(y->VL_ICMS)
                      + money(y->VL_BC_ICMS_ST) + money(y->ALIQ_ST) + money(y->VL_ICMS_ST) + inteiro(y->IND_REC)
                      + txt(y->COD_PART) + money(y->VL_PIS) + money(y->VL_COFINS) + txt(y->COD_CTA));
            Registro1510Count += x->Registro1510.Count();
        }
        Registro1500Count += r.Registro1500.Count();

        for (const TRegistro1600* x : r.Registro1600)
            Linha(txt(QStringLiteral("1600")) + txt(x->COD_PART) + money(x->TOT_CREDITO) + money(x->TOT_DEBITO));
        Registro1600Count += r.Registro1600.Count();

        // The three numberings are checked before the line is built, and COD_DISP is written from
        // its enum position in two digits, without the shift used for COD_CONS.
        for (const TRegistro1700* x : r.Registro1700) {
            numeracao(x->NUM_DOC_INI, "(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Documento Inicial");
            numeracao(x->NUM_DOC_FIN, "(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Documento Final");
            numeracao(x->NUM_AUT, "(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Número Autorização");
            Linha(txt(QStringLiteral("1700")) + txtN(Dois(int(x->COD_DISP)), 2) + txtN(x->COD_MOD, 2)
                  + txtN(x->SER, 4) + txtN(x->SUB, 3) + txtN(x->NUM_DOC_INI, 12) + txtN(x->NUM_DOC_FIN, 12)
                  + txtN(x->NUM_AUT, 60));
            // The range of a cancelled document is checked just before its own line, when the
            // parent 1700 and any earlier 1710 are already in the text.
            for (const TRegistro1710* y : x->Registro1710) {
                numeracao(y->NUM_DOC_INI,
                          "(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"%s\" para Documento Inicial");
                numeracao(y->NUM_DOC_FIN,
                          "(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"%s\" para Documento Final");
                Linha(txt(QStringLiteral("1710")) + txtN(y->NUM_DOC_INI, 12) + txtN(y->NUM_DOC_FIN, 12));
            }
            Registro1710Count += x->Registro1710.Count();
        }
        Registro1700Count += r.Registro1700.Count();

        for (const TRegistro1800* x : r.Registro1800)
            Linha(txt(QStringLiteral("1800")) + moneyZ(x->VL_CARGA) + moneyZ(x->VL_PASS) + moneyZ(x->VL_FAT)
                  + moneyZ(x->IND_RAT, 6) + moneyZ(x->VL_ICMS_ANT) + moneyZ(x->VL_BC_ICMS) + moneyZ(x->VL_ICMS_APUR)
                  + moneyZ(x->VL_BC_ICMS_APUR) + moneyZ(x->VL_DIF));
        Registro1800Count += r.Registro1800.Count();

        // The deepest branch: 1900, 1910, 1920, 1921, and then 1922 and 1923 side by side. Each
        // level is written completely before its next sibling starts.
        for (const TRegistro1900* x : r.Registro1900) {
            Linha(txt(QStringLiteral("1900")) + txtN(x->IND_APUR_ICMS, 1) + txt(x->DESCR_COMPL_OUT_APUR));
            for (const TRegistro1910* y : x->Registro1910) {
                Linha(txt(QStringLiteral("1910")) + data(y->DT_INI) + data(y->DT_FIN));
                for (const TRegistro1920* z : y->Registro1920) {
                    Linha(txt(QStringLiteral("1920")) + money(z->VL_TOT_TRANSF_DEBITOS_OA)
                          + money(z->VL_TOT_AJ_DEBITOS_OA) + money(z->VL_ESTORNOS_CRED_OA)
                          + money(z->VL_TOT_TRANSF_CREDITOS_OA) + money(z->VL_TOT_AJ_CREDITOS_OA)
                          + money(z->VL_ESTORNOS_DEB_OA) + money(z->VL_SLD_CREDOR_ANT_OA) + money(z->VL_SLD_APURADO_OA)
                          + money(z->VL_TOT_DED) + money(z->VL_ICMS_RECOLHER_OA) + money(z->VL_SLD_CREDOR_TRANSP_OA)
                          + money(z->DEB_ESP_OA));
                    // Each 1921 is followed by its own 1922 lines and then its 1923 lines, before
                    // the next 1921.
                    for (const TRegistro1921* w : z->Registro1921) {
                        Linha(txt(QStringLiteral("1921")) + txt(w->COD_AJ_APUR) + txt(w->DESCR_COMPL_AJ)
                              + money(w->VL_AJ_APUR));
                        for (const TRegistro1922* v : w->Registro1922)
                            Linha(txt(QStringLiteral("1922")) + txt(v->NUM_DA) + txt(v->NUM_PROC) + txt(v->IND_PROC)
                                  + txt(v->PROC) + txt(v->TXT_COMPL));
                        Registro1922Count += w->Registro1922.Count();
                        for (const TRegistro1923* v : w->Registro1923)
                            Linha(txt(QStringLiteral("1923")) + txt(v->COD_PART) + txt(v->COD_MOD) + txt(v->SER)
                                  + txt(v->SUB) + txt(v->NUM_DOC) + data(v->DT_DOC) + txt(v->COD_ITEM)
                                  + money(v->VL_AJ_ITEM));
                        Registro1923Count += w->Registro1923.Count();
                    }
                    Registro1921Count += z->Registro1921.Count();
                    // Comes after the loop over the 1921 records because the 1925 and 1926 belong
                    // to the 1920. Placed inside that loop, they would be repeated for every 1921
                    // and be missing when there is none.
                    for (const TRegistro1925* w : z->Registro1925)
                        Linha(txt(QStringLiteral("1925")) + txt(w->COD_INF_ADIC) + money(w->VL_INF_ADIC)
                              + txt(w->DESCR_COMPL_AJ));
                    Registro1925Count += z->Registro1925.Count();
                    for (const TRegistro1926* w : z->Registro1926)
                        Linha(txt(QStringLiteral("1926")) + txt(w->COD_OR) + money(w->VL_OR) + data(w->DT_VCTO)
                              + txt(w->COD_REC) + txt(w->NUM_PROC) + txt(w->IND_PROC) + txt(w->PROC)
                              + txt(w->TXT_COMPL) + txt(w->MES_REF));
                    Registro1926Count += z->Registro1926.Count();
                }
                Registro1920Count += y->Registro1920.Count();
            }
            Registro1910Count += x->Registro1910.Count();
        }
        Registro1900Count += r.Registro1900.Count();
    }
    // With one 1100 holding two 1105, Linha has counted 3 by now; this makes 4, and the 1990 will
    // print 5.
    FRegistro1990->QTD_LIN_1 += 1; // the 1001 line itself
}

// Must be the last line of the block, since lines added later would be missing from the printed
// total. Each call raises the total again, so it is meant to run once per writing.
void TBloco_1::WriteRegistro1990()
{
    // Raised before the line is formatted, so that the printed total includes the 1990 itself.
    FRegistro1990->QTD_LIN_1 += 1;
    Add(LFill(QStringLiteral("1990")) + LFill(FRegistro1990->QTD_LIN_1, 0));
}
