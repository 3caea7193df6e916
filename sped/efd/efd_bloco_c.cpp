/*
 * Builds block C, the goods documents of the period, from a tree of records to delimited text
 * lines. Callers create records top down, each child landing under the latest parent;
 * WriteRegistroC001 then walks the tree depth first, so a child's line follows its parent's, and
 * WriteRegistroC990 closes with the total. The writers share the C990 total, one counter per
 * record type and the period start DT_INI, which picks between layouts. Block 0 supplies profile
 * and version, and the owner supplies optional handlers; both may be absent. Top-level lists are
 * emptied once written, while totals keep growing until LimpaRegistros.
 */
#include "sped/efd/efd_bloco_c.h"

#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/efd/efd_validadores.h"

namespace {

// Spelled exactly as the failure messages print them. The messages go to the user, so a change
// here changes visible text.
const QLatin1String kPerfilA("PerfilA"), kPerfilB("PerfilB");



// Payment indicator by the period's first day: the layout of July 2012 replaced "9 - without
// payment" by "2 - others"; each value with no code of its own in a period takes the one that
// replaced it.
QString codigoPagamento(TVorqIndPgto v, const QDate& inicio)
{
    // The first day of the period decides, not the document's date. A period starting on 30 June
    // 2012 writes tpOutros as 9, one starting on 1 July 2012 writes it as 2.
    const bool novo = inicio >= QDate(2012, 7, 1);
    switch (v) {
    case tpVista: return QStringLiteral("0");
    case tpPrazo: return QStringLiteral("1");
    case tpOutros:
    case tpSemPagamento: return novo ? QStringLiteral("2") : QStringLiteral("9");
    // A value outside the four cases leaves the field empty instead of inventing a code.
    default: return QString();
    }
}

// Spells the codes out one by one, so reordering the enum cannot change them; values not listed
// fall under 9, the code for others.
QString codigoProcesso(TVorqOrigemProcesso v)
{
    switch (v) {
    case opSefaz: return QStringLiteral("0");
    case opJusticaFederal: return QStringLiteral("1");
    case opJusticaEstadual: return QStringLiteral("2");
    default: return QStringLiteral("9");
    }
}

QString codigoTransporte(TVorqTipoTransporte v)
{
    // The enum's position is the code written, except for ttOutros, which jumps to 9. Inserting a
    // value in the middle of the enum would silently renumber the codes in the file.
    return v == ttOutros ? QStringLiteral("9") : QString::number(int(v));
}

QString codigoTitulo(TVorqTipoTitulo v)
{
    // The literal 0 in front makes two digits out of a one-digit position, so position 2 gives
    // "02". It holds only while the positions stay below 10; ttcOutros-like exceptions need their
    // own branch, as tcOutros has with 99.
    return v == tcOutros ? QStringLiteral("99") : QStringLiteral("0%1").arg(int(v));
}

QString codigoApuracao(TVorqApuracaoIPI v)
{
    switch (v) {
    case iaMensal: return QStringLiteral("0");
    case iaDecendial: return QStringLiteral("1");
    // Anything but monthly or ten-day assessment gives one blank, not an empty string, so the
    // field differs from an absent one.
    default: return QStringLiteral(" ");
    }
}

QString codigoVeiculo(TVorqIndVeicOper v)
{
    // Same scheme as codigoTransporte: position as code, with 9 reserved for the remaining cases.
    return v == tovVendaOutros ? QStringLiteral("9") : QString::number(int(v));
}

QString codigoGrupoTensao(TVorqGrupoTensao v)
{
    // Pads the position to two digits in base 10, so 3 becomes "03" and 12 stays "12". gtNenhum
    // has to be caught first, or it would be written as a real group.
    return v == gtNenhum ? QString() : QStringLiteral("%1").arg(int(v), 2, 10, QLatin1Char('0'));
}

// No padding here, unlike the voltage group: the position is written as it is, and tlNenhum leaves
// the field empty.
QString codigoLigacao(TVorqTpLigacao v) { return v == tlNenhum ? QString() : QString::number(int(v)); }

} // namespace

// Holds the line handlers for the writer component. The block never stores this object; it asks
// its owner for it on use.
TEventsBloco_C::TEventsBloco_C(TVorqSPEDFiscal* AOwner) : TVorqComponent(AOwner) {}
TChecksBloco_C::TChecksBloco_C(TVorqSPEDFiscal* AOwner) : TVorqComponent(AOwner) {}

// Creating the records here lets the creation and writing methods dereference C001 and C990
// without testing them. A null owner is accepted: the block then works without handlers.
TBloco_C::TBloco_C(TVorqSPEDFiscal* AOwner) : FOwner(AOwner)
{
    CriaRegistros();
}

// Null when the block has no owner, so each caller must test the result before reading a handler
// from it.
TEventsBloco_C* TBloco_C::Eventos() const { return FOwner ? &FOwner->EventsBloco_C() : nullptr; }
TChecksBloco_C* TBloco_C::Checagens() const { return FOwner ? &FOwner->ChecksBloco_C() : nullptr; }

TBloco_C::~TBloco_C() = default;

// Sets up a fresh root and a fresh closing record. The counters are cleared along with them
// because they describe lines of the tree just replaced.
void TBloco_C::CriaRegistros()
{
    FRegistroC001 = std::make_unique<TRegistroC001>();
    FRegistroC990 = std::make_unique<TRegistroC990>();
    ZeraContadores();
}

namespace {
// The counters in the order of block 9's entries.
struct Contador {
    // Record type as it appears in the file, and the key that ContagemRegistro compares with.
    const char* REG;
    // Pointer to member, not to an int: the table is shared by the instances of the block, and
    // this->*Campo picks the counter of the one in use.
    int TBloco_C::*Campo;
};
// Clearing, listing and looking up counters all run on this table alone. A new record type needs a
// row here, or its counter would survive LimpaRegistros and be missing from Contadores. C001 and
// C990 have no row, so a lookup for them gives 0.
const Contador kContadores[] = {
    {"C100", &TBloco_C::RegistroC100Count},
    {"C101", &TBloco_C::RegistroC101Count},
    {"C105", &TBloco_C::RegistroC105Count},
    {"C110", &TBloco_C::RegistroC110Count},
    {"C111", &TBloco_C::RegistroC111Count},
    {"C112", &TBloco_C::RegistroC112Count},
    {"C113", &TBloco_C::RegistroC113Count},
    {"C114", &TBloco_C::RegistroC114Count},
    {"C115", &TBloco_C::RegistroC115Count},
    {"C116", &TBloco_C::RegistroC116Count},
    {"C120", &TBloco_C::RegistroC120Count},
    {"C130", &TBloco_C::RegistroC130Count},
    {"C140", &TBloco_C::RegistroC140Count},
    {"C141", &TBloco_C::RegistroC141Count},
    {"C160", &TBloco_C::RegistroC160Count},
    {"C165", &TBloco_C::RegistroC165Count},
    {"C170", &TBloco_C::RegistroC170Count},
    {"C171", &TBloco_C::RegistroC171Count},
    {"C172", &TBloco_C::RegistroC172Count},
    {"C173", &TBloco_C::RegistroC173Count},
    {"C174", &TBloco_C::RegistroC174Count},
    {"C175", &TBloco_C::RegistroC175Count},
    {"C176", &TBloco_C::RegistroC176Count},
    {"C177", &TBloco_C::RegistroC177Count},
    {"C178", &TBloco_C::RegistroC178Count},
    {"C179", &TBloco_C::RegistroC179Count},
    {"C190", &TBloco_C::RegistroC190Count},
    {"C195", &TBloco_C::RegistroC195Count},
    {"C197", &TBloco_C::RegistroC197Count},
    {"C300", &TBloco_C::RegistroC300Count},
    {"C310", &TBloco_C::RegistroC310Count},
    {"C320", &TBloco_C::RegistroC320Count},
    {"C321", &TBloco_C::RegistroC321Count},
    {"C350", &TBloco_C::RegistroC350Count},
    {"C370", &TBloco_C::RegistroC370Count},
    {"C390", &TBloco_C::RegistroC390Count},
    {"C400", &TBloco_C::RegistroC400Count},
    {"C405", &TBloco_C::RegistroC405Count},
    {"C410", &TBloco_C::RegistroC410Count},
    {"C420", &TBloco_C::RegistroC420Count},
    {"C425", &TBloco_C::RegistroC425Count},
    {"C460", &TBloco_C::RegistroC460Count},
    {"C470", &TBloco_C::RegistroC470Count},
    {"C490", &TBloco_C::RegistroC490Count},
    {"C495", &TBloco_C::RegistroC495Count},
    {"C500", &TBloco_C::RegistroC500Count},
    {"C510", &TBloco_C::RegistroC510Count},
    {"C590", &TBloco_C::RegistroC590Count},
    {"C600", &TBloco_C::RegistroC600Count},
    {"C601", &TBloco_C::RegistroC601Count},
    {"C610", &TBloco_C::RegistroC610Count},
    {"C690", &TBloco_C::RegistroC690Count},
    {"C700", &TBloco_C::RegistroC700Count},
    {"C790", &TBloco_C::RegistroC790Count},
    {"C791", &TBloco_C::RegistroC791Count},
    {"C800", &TBloco_C::RegistroC800Count},
    {"C850", &TBloco_C::RegistroC850Count},
    {"C860", &TBloco_C::RegistroC860Count},
    {"C890", &TBloco_C::RegistroC890Count},
};
} // namespace

// Walks the table instead of naming the fields, so a counter is reset exactly when it has a row.
void TBloco_C::ZeraContadores()
{
    for (const Contador& c : kContadores)
        this->*c.Campo = 0;
}

// Starts the block over. References handed out by the creation methods die with the old tree, so
// callers must create their records anew after this.
void TBloco_C::LimpaRegistros()
{
    FRegistroC001.reset();
    FRegistroC990.reset();
    // The text already built goes too; otherwise a later write would append to lines that the
    // cleared totals no longer cover.
    Conteudo.clear();
    CriaRegistros();
}

// Gives type and number of lines in table order and leaves out types with none, so whoever turns
// the result into 9900 entries gets no zero entries.
QList<QPair<QString, int>> TBloco_C::Contadores() const
{
    QList<QPair<QString, int>> r;
    for (const Contador& c : kContadores)
        if (this->*c.Campo > 0)
            r.append({QString::fromLatin1(c.REG), this->*c.Campo});
    return r;
}

// Exact, case-sensitive comparison. An unknown type gives 0, the same answer as a known type with
// no lines, so a misspelt name goes unnoticed.
int TBloco_C::ContagemRegistro(const QString& REG) const
{
    for (const Contador& c : kContadores)
        if (REG == QLatin1String(c.REG))
            return this->*c.Campo;
    return 0;
}

// --- creation --------------------------------------------------------------------------------

TRegistroC001& TBloco_C::RegistroC001New() { return *FRegistroC001; }
// Starts a new document, and from here on the child methods attach to it. Do not keep the
// reference past the write, which empties the list.
TRegistroC100& TBloco_C::RegistroC100New() { return *FRegistroC001->RegistroC100.New(); }
// Goes straight to the last C100 without the check made for C105 and C110, so the caller must have
// created a C100 before.
TRegistroC101& TBloco_C::RegistroC101New() { return *FRegistroC001->RegistroC100.Ultimo()->RegistroC101.New(); }

TRegistroC105& TBloco_C::RegistroC105New()
{
    // Tested before Ultimo() is asked for a record of an empty list, so that the user gets a
    // message naming the missing parent.
    if (FRegistroC001->RegistroC100.Count() == 0)
        throw EVorqSPEDFiscalException(
            QStringLiteral("O registro C105 deve ser filho do registro C100, e não existe nenhum C100 pai!"));
    return *FRegistroC001->RegistroC100.Ultimo()->RegistroC105.New();
}

TRegistroC110& TBloco_C::RegistroC110New()
{
    // Same guard as for C105. It matters for the C111 to C116 records too, since they can only
    // hang under a C110 that was created here.
    if (FRegistroC001->RegistroC100.Count() == 0)
        throw EVorqSPEDFiscalException(
            QStringLiteral("O registro C110 deve ser filho do registro C100, e não existe nenhum C100 pai!"));
    return *FRegistroC001->RegistroC100.Ultimo()->RegistroC110.New();
}

// Produces a creation method for a direct child of the latest C100. The ## joins the record type
// to the class, list and method names, so a search for RegistroC170New finds no definition by that
// full name.
#define ZEL_C100_FILHO(REG)                                                                                        \
    TRegistro##REG& TBloco_C::Registro##REG##New() { return *FRegistroC001->RegistroC100.Ultimo()->Registro##REG.New(); }
// Direct children only. A record that belongs under C110, C140, C170 or C195 goes through the next
// macro, which takes the parent type as a second argument.
ZEL_C100_FILHO(C120)
ZEL_C100_FILHO(C130)
ZEL_C100_FILHO(C140)
ZEL_C100_FILHO(C160)
ZEL_C100_FILHO(C165)
ZEL_C100_FILHO(C170)
ZEL_C100_FILHO(C190)
ZEL_C100_FILHO(C195)
#undef ZEL_C100_FILHO

#define ZEL_NETO(REG, PAI)                                                                                         \
    TRegistro##REG& TBloco_C::Registro##REG##New()                                                                 \
    {                                                                                                              \
        return *FRegistroC001->RegistroC100.Ultimo()->Registro##PAI.Ultimo()->Registro##REG.New();                     \
    }
ZEL_NETO(C111, C110)
ZEL_NETO(C112, C110)
ZEL_NETO(C113, C110)
ZEL_NETO(C114, C110)
ZEL_NETO(C115, C110)
ZEL_NETO(C116, C110)
ZEL_NETO(C141, C140)
ZEL_NETO(C171, C170)
ZEL_NETO(C172, C170)
ZEL_NETO(C173, C170)
ZEL_NETO(C174, C170)
ZEL_NETO(C175, C170)
ZEL_NETO(C176, C170)
ZEL_NETO(C177, C170)
ZEL_NETO(C178, C170)
ZEL_NETO(C179, C170)
ZEL_NETO(C197, C195)
#undef ZEL_NETO

TRegistroC300& TBloco_C::RegistroC300New() { return *FRegistroC001->RegistroC300.New(); }
// Attaches to the latest C300. After a second C300 has been created, the first can no longer
// receive children through these methods.
TRegistroC310& TBloco_C::RegistroC310New() { return *FRegistroC001->RegistroC300.Ultimo()->RegistroC310.New(); }
// Sibling of C310 under C300; the later C321 records look for their parent in this list.
TRegistroC320& TBloco_C::RegistroC320New() { return *FRegistroC001->RegistroC300.Ultimo()->RegistroC320.New(); }
// Two steps down: the latest C320 of the latest C300. Creating a new C300 without a C320 leaves no
// valid place for a C321, even if the previous C300 had one.
TRegistroC321& TBloco_C::RegistroC321New()
{
    return *FRegistroC001->RegistroC300.Ultimo()->RegistroC320.Ultimo()->RegistroC321.New();
}
TRegistroC350& TBloco_C::RegistroC350New() { return *FRegistroC001->RegistroC350.New(); }
// C370 and C390 both hang directly under C350, so they may be created in either order; the writer
// puts the C370 lines first.
TRegistroC370& TBloco_C::RegistroC370New() { return *FRegistroC001->RegistroC350.Ultimo()->RegistroC370.New(); }
TRegistroC390& TBloco_C::RegistroC390New() { return *FRegistroC001->RegistroC350.Ultimo()->RegistroC390.New(); }
TRegistroC400& TBloco_C::RegistroC400New() { return *FRegistroC001->RegistroC400.New(); }
// One C405 per call under the latest C400. It is the parent for C410, C420, C460 and C490, so it
// has to exist before those.
TRegistroC405& TBloco_C::RegistroC405New() { return *FRegistroC001->RegistroC400.Ultimo()->RegistroC405.New(); }

// Produces a creation method for a child of the latest C405. Unlike the earlier macros it takes
// the method name as an argument, so the full name can be found by a search.
#define ZEL_C405_FILHO(REG, NOME)                                                                                  \
    TRegistro##REG& TBloco_C::NOME()                                                                               \
    {                                                                                                              \
        return *FRegistroC001->RegistroC400.Ultimo()->RegistroC405.Ultimo()->Registro##REG.New();                  \
    }
ZEL_C405_FILHO(C410, RegistroC410New)
ZEL_C405_FILHO(C420, RegistroC420New)
ZEL_C405_FILHO(C460, RegistroC460New)
ZEL_C405_FILHO(C490, RegistroC490New)
#undef ZEL_C405_FILHO

TRegistroC425& TBloco_C::RegistroC425New()
{
    // Four levels: C400, C405, C420, C425. Each step takes the last record, so an item must be
    // added while its totalizer is still the latest C420.
    return *FRegistroC001->RegistroC400.Ultimo()->RegistroC405.Ultimo()->RegistroC420.Ultimo()->RegistroC425.New();
}
TRegistroC470& TBloco_C::registroC470New()
{
    // Follows the coupon branch, C460, instead of the totalizer branch, C420, although both start
    // at the same C405. Creating a C420 in between does not change the parent used here.
    return *FRegistroC001->RegistroC400.Ultimo()->RegistroC405.Ultimo()->RegistroC460.Ultimo()->RegistroC470.New();
}
// C495 hangs directly under C001 and not under a C400, so it needs no parent record and may be
// created at any point before writing.
TRegistroC495& TBloco_C::RegistroC495New() { return *FRegistroC001->RegistroC495.New(); }
TRegistroC500& TBloco_C::RegistroC500New() { return *FRegistroC001->RegistroC500.New(); }
// C510 and C590 share the latest C500 as parent: items of the bill on one side, its analytic
// totals on the other.
TRegistroC510& TBloco_C::RegistroC510New() { return *FRegistroC001->RegistroC500.Ultimo()->RegistroC510.New(); }
TRegistroC590& TBloco_C::RegistroC590New() { return *FRegistroC001->RegistroC500.Ultimo()->RegistroC590.New(); }
TRegistroC600& TBloco_C::RegistroC600New() { return *FRegistroC001->RegistroC600.New(); }
// Takes the latest C600, as C610 and C690 do; the three are siblings and do not depend on each
// other.
TRegistroC601& TBloco_C::RegistroC601New() { return *FRegistroC001->RegistroC600.Ultimo()->RegistroC601.New(); }
TRegistroC610& TBloco_C::RegistroC610New() { return *FRegistroC001->RegistroC600.Ultimo()->RegistroC610.New(); }
TRegistroC690& TBloco_C::RegistroC690New() { return *FRegistroC001->RegistroC600.Ultimo()->RegistroC690.New(); }
TRegistroC700& TBloco_C::RegistroC700New() { return *FRegistroC001->RegistroC700.New(); }
TRegistroC790& TBloco_C::RegistroC790New() { return *FRegistroC001->RegistroC700.Ultimo()->RegistroC790.New(); }
TRegistroC791& TBloco_C::registroC791New()
{
    // Needs a C790 under the latest C700. A new C700 starts with an empty C790 list, so its own
    // C790 has to come first.
    return *FRegistroC001->RegistroC700.Ultimo()->RegistroC790.Ultimo()->RegistroC791.New();
}
TRegistroC800& TBloco_C::RegistroC800New() { return *FRegistroC001->RegistroC800.New(); }
TRegistroC850& TBloco_C::RegistroC850New() { return *FRegistroC001->RegistroC800.Ultimo()->RegistroC850.New(); }
TRegistroC860& TBloco_C::RegistroC860New() { return *FRegistroC001->RegistroC860.New(); }
// Belongs to the latest C860. The similar C850 belongs to C800, so the two must not be exchanged
// even though their fields are alike.
TRegistroC890& TBloco_C::RegistroC890New() { return *FRegistroC001->RegistroC860.Ultimo()->RegistroC890.New(); }

// --- field formats -------------------------------------------------------------------------

QString TBloco_C::fTexto(const QString& v, int size) const { return LFill(v, size, false, QLatin1Char('0')); }

QString TBloco_C::fTextoZ(const QString& v, int size) const
{
    // An empty value becomes a bare delimiter before any width is applied, where fTexto would hand
    // the empty text with its width to LFill. Used for tax situation codes, so that a code not
    // given is not turned into a code made of padding.
    return v.isEmpty() ? Delimitador : LFill(v, size, false, QLatin1Char('0'));
}

// Also writes enum positions, which callers cast to int, so for those fields the order of the enum
// is part of the file format.
QString TBloco_C::fInt(qint64 v, int size, bool nulo) const { return LFill(v, size, nulo, QLatin1Char('0')); }

QString TBloco_C::fData(const QDate& d) const { return LFill(d, QStringLiteral("ddmmyyyy"), true); }

QString TBloco_C::fMoeda(const TMoedaEFD& v, bool nulo, int decimais, int size) const
{
    // The argument order changes on the way: callers give empty-if-zero, decimals, width, while
    // LFill wants width, decimals, empty-if-zero. A call such as fMoeda(v, false, 2, 6) means two
    // decimals and width 6.
    return LFill(v, size, decimais, nulo, QLatin1Char('0'), QString());
}

QString TBloco_C::fMascara(double v, const QString& mascara, bool nulo) const
{
    // The mask decides the places shown. Width and decimals are fixed here because the callers
    // state their format through the mask alone.
    return LFill(v, 0, 2, nulo, QLatin1Char('0'), mascara);
}

// For quantities and unit values with their own number of places; it takes a double, so Moeda
// fields must be converted by the caller.
QString TBloco_C::fDec(double v, int decimais) const { return DFill(v, decimais, false); }

// The PIS/COFINS rate in percent: two places before 2012, four from then on.
QString TBloco_C::fTaxaZ(const TMoedaEFD& v) const
{
    // Compares the start of the period. A rate of 1.65 gets two places in a period starting in
    // December 2011 and four in one starting in January 2012. A zero rate is left empty in both.
    const bool novo = DT_INI >= QDate(2012, 1, 1);
    return fMascara(v.ParaDouble(), novo ? QStringLiteral("#0.0000") : QStringLiteral("#0.00"), true);
}

// --- shared steps ----------------------------------------------------------------------------

// One line of a record type written: in its counter and in C990.
void TBloco_C::Contou(int& Contador)
{
    // Raises both figures together, so that the count per type and the block total cannot drift
    // apart. For use after a line has really gone in; the writers without handlers do the same in
    // two separate steps.
    ++Contador;
    FRegistroC990->QTD_LIN_C += 1;
}

// Takes the line by value, so a handler edits a private copy. The result tells the caller whether
// the line was added, which decides whether it is counted.
bool TBloco_C::AddComEvento(QString linha, const TWriteRegistroEvent& evento)
{
    // The handler runs before the line is stored and may still change its text; afterwards the
    // line is in the buffer and out of its reach.
    if (evento)
        evento(linha);
    // Add reports a negative number when no line went in; the caller must then leave its counters
    // alone.
    return Add(linha, true) >= 0;
}

// Lets a handler contribute text of its own before or after a group of records. It starts from an
// empty string, and if the handler leaves it empty no line is added.
void TBloco_C::AddExtra(const TWriteRegistroEvent& evento)
{
    if (!evento)
        return;
    QString linha;
    evento(linha);
    if (!linha.isEmpty())
        Add(linha, false);
}

// The condition is the offence, not the requirement: true means that the records should not be
// there. Callers combine a non-empty list with a profile test, so an unused record type raises no
// message.
void TBloco_C::CheckPerfil(bool cond, const char* reg, const char* perfil, const char* movimento)
{
    // The movement comes in as UTF-8 because the word "saída" has an accented letter, which a
    // Latin-1 reading of the source bytes would garble. Record type and profile are plain ASCII.
    if (cond)
        Check(false, QStringLiteral("O Registro%1, não deve ser gerado em movimentações de %2, no %3, conforme ATO COTEPE 09/08")
                         .arg(QLatin1String(reg), QString::fromUtf8(movimento), QLatin1String(perfil)));
}

// Variant for records that the profile excludes in both directions; the wording is fixed, so no
// movement is passed.
void TBloco_C::CheckPerfilEntradaSaida(bool cond, const char* reg, const char* perfil)
{
    if (cond)
        Check(false, QStringLiteral("O Registro%1, não deve ser gerado em movimentações de entrada nem saída, no %2 , "
                                    "conforme ATO COTEPE 09/08")
                         .arg(QLatin1String(reg), QLatin1String(perfil)));
}

// Width of a coupon number by the start of the period: 6 for one starting in September 2013, 9
// from 1 October 2013. C405 and C460 both ask here, so their numbers stay in the same format.
int TBloco_C::TamanhoCupom() const { return DT_INI >= QDate(2013, 10, 1) ? 9 : 6; }

namespace {
// Without block 0 (a block written on its own) no profile is checked and the current layout applies.
bool perfilEh(TBloco_0* b, TVorqIndPerfil p) { return b && b->Registro0000()->IND_PERFIL == p; }
// The fallback matters for C113, which adds a field from this version on: a block without block 0
// gets the longer line.
TVorqCodVer versaoDe(TBloco_0* b) { return b ? b->Registro0000()->COD_VER : vlVersao110; }
} // namespace

// --- C001 / C990 -----------------------------------------------------------------------------

void TBloco_C::WriteRegistroC001()
{
    // A zero total means that nothing has been opened yet. On a further call the opening line is
    // skipped and only newly added records are written, which lets a caller fill and write the
    // block in portions.
    if (FRegistroC990->QTD_LIN_C == 0) {
        Add(fTexto(QStringLiteral("C001")) + fInt(int(FRegistroC001->IND_MOV)), true);
        // Set to 1 for the C001 line itself. The writers below only add to it, and the non-zero
        // value stops a second opening line.
        FRegistroC990->QTD_LIN_C = 1;
    }
    // Records in the lists are not written while the block is marked as without data. They stay in
    // the lists, since only the writers below empty them.
    if (FRegistroC001->IND_MOV != imComDados)
        return;
    // Ascending order of record types, which is the order of the lines in the file. Each call
    // writes a whole family with its children before the next one starts.
    WriteRegistroC100();
    WriteRegistroC300();
    WriteRegistroC350();
    WriteRegistroC400();
    WriteRegistroC495();
    WriteRegistroC500();
    WriteRegistroC600();
    WriteRegistroC700();
    WriteRegistroC800();
    WriteRegistroC860();
}

void TBloco_C::WriteRegistroC990()
{
    // Raised before printing, so that C990 counts itself. With C001 and a C100 holding one C110
    // with one C113, the total runs 1, then 2, 3, 4 as C113, C110 and C100 are counted, and C990
    // prints 5. A second call would raise it again, so close the block once.
    FRegistroC990->QTD_LIN_C += 1;
    Add(fTexto(QStringLiteral("C990")) + fInt(FRegistroC990->QTD_LIN_C), true);
}

// --- C100 family -----------------------------------------------------------------------------

void TBloco_C::WriteRegistroC100()
{
    auto& lista = FRegistroC001->RegistroC100;
    const QDate inicio = DT_INI;
    bool pular = false; // the handler's flag carries from one document to the next
    // Counts the documents that pass the handler. The length of the list would be too high as soon
    // as one is skipped.
    int escritos = 0;
    for (const auto& p : lista) {
        TRegistroC100& r = *p;
        TChecksBloco_C* checagens = Checagens();
        if (checagens && checagens->OnCheckRegistroC100) {
            // The handler gets the live record, so changes it makes to the fields reach the line.
            // It sees the flag as the previous document left it and must set it to false again to
            // let this one through.
            checagens->OnCheckRegistroC100(&r, pular);
            // Skipping leaves out the document's children as well, and neither is counted. The
            // record still disappears with the list at the end.
            if (pular)
                continue;
        }
        // An electronic invoice, model 55, must carry its access key; a key of blanks counts as
        // missing because of the trim. Numbers marked sdDoctoNumInutilizada are exempt. The
        // message identifies the document by number, series, date and model, as the key is not
        // there to do it.
        if (r.COD_MOD == QLatin1String("55") && r.COD_SIT != sdDoctoNumInutilizada && r.CHV_NFE.trimmed().isEmpty()) {
            const QString nl = QStringLiteral("\r\n"), recuo = QStringLiteral("         ");
            Check(false, QStringLiteral("(C-C100) Nota: ") + r.NUM_DOC + nl + recuo + QStringLiteral("Série: ") + r.SER
                             + nl + recuo + QStringLiteral("Emitida no dia: ") + r.DT_DOC.toString(QStringLiteral("dd/MM/yyyy"))
                             + nl + recuo + QStringLiteral("Modelo: ") + r.COD_MOD + nl + recuo
                             + QStringLiteral("ChaveNF: ") + r.CHV_NFE + nl);
        }
        // The situation is turned into its text code once, both for the field itself and for the
        // test that decides which other fields may be empty.
        const QString sit = CodSitParaTexto(r.COD_SIT);
        const bool semValor = CodSitSemValor(sit);
        // Model 65 is the consumer invoice. It only affects the tax-substitution and IPI amounts
        // further down, whose zeros are then left empty.
        const bool nfce = r.COD_MOD == QLatin1String("65");
        QString l = fTexto(QStringLiteral("C100"));
        l += fInt(int(r.IND_OPER));
        l += fInt(int(r.IND_EMIT));
        l += fTexto(r.COD_PART);
        l += fTexto(r.COD_MOD);
        l += fTexto(sit);
        l += fTexto(r.SER);
        l += fTexto(r.NUM_DOC);
        l += fTexto(r.CHV_NFE);
        // Unlike the amounts, the dates of a document without values are dropped even when the
        // record holds them; the delimiter keeps the later fields in position.
        l += semValor ? Delimitador : fData(r.DT_DOC);
        l += semValor ? Delimitador : fData(r.DT_E_S);
        // The flag empties a zero only. A document without values that still holds an amount has
        // that amount written.
        l += fMoeda(r.VL_DOC, semValor);
        // Payment and freight indicators need an explicit empty text: their enums always hold some
        // value, which would otherwise come out as a real code.
        l += fTexto(semValor ? QString() : codigoPagamento(r.IND_PGTO, inicio));
        l += fMoeda(r.VL_DESC, semValor);
        l += fMoeda(r.VL_ABAT_NT, semValor);
        l += fMoeda(r.VL_MERC, semValor);
        // The freight code depends on the start of the period as well as on the value, so the same
        // IND_FRT can give different text in different periods.
        l += fTexto(semValor ? QString() : IndFrtDoPeriodo(r.IND_FRT, inicio));
        l += fMoeda(r.VL_FRT, semValor);
        l += fMoeda(r.VL_SEG, semValor);
        l += fMoeda(r.VL_OUT_DA, semValor);
        l += fMoeda(r.VL_BC_ICMS, semValor);
        l += fMoeda(r.VL_ICMS, semValor);
        // Two independent reasons for leaving a zero empty: the situation of the document, or its
        // being model 65.
        l += fMoeda(r.VL_BC_ICMS_ST, semValor || nfce);
        l += fMoeda(r.VL_ICMS_ST, semValor || nfce);
        l += fMoeda(r.VL_IPI, semValor || nfce);
        // For PIS and COFINS a zero is left empty whatever the model or situation, so the
        // document's state plays no part in these four fields.
        l += fMoeda(r.VL_PIS, true);
        l += fMoeda(r.VL_COFINS, true);
        l += fMoeda(r.VL_PIS_ST, true);
        l += fMoeda(r.VL_COFINS_ST, true);
        Add(l, true);

        // The children follow right after their C100 line, because in the file a record belongs to
        // the nearest parent above it. Moving the Add below these calls would attach them to the
        // previous document.
        WriteRegistroC101(r);
        WriteRegistroC105(r);
        WriteRegistroC110(r);
        WriteRegistroC120(r);
        WriteRegistroC130(r);
        WriteRegistroC140(r);
        WriteRegistroC160(r);
        WriteRegistroC165(r);
        WriteRegistroC170(r);
        WriteRegistroC190(r);
        WriteRegistroC195(r);
        // Counted after the children, who have added their own lines by now; only the sum matters,
        // so the order is free.
        FRegistroC990->QTD_LIN_C += 1;
        ++escritos;
    }
    // Added to the earlier value rather than assigned, since the block may be written in several
    // portions.
    RegistroC100Count += escritos;
    // Emptying the list keeps the documents from being written twice if WriteRegistroC001 is
    // called again.
    lista.Clear();
}

void TBloco_C::WriteRegistroC101(TRegistroC100& pai)
{
    for (const auto& p : pai.RegistroC101) {
        Add(fTexto(QStringLiteral("C101")) + fMoeda(p->VL_FCP_UF_DEST) + fMoeda(p->VL_ICMS_UF_DEST)
                + fMoeda(p->VL_ICMS_UF_REM),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    // Adds the length of the list in one step, which is correct because the loop writes a line for
    // each entry and skips none. Writers with a line handler cannot do this and count line by
    // line.
    RegistroC101Count += pai.RegistroC101.Count();
}

void TBloco_C::WriteRegistroC105(TRegistroC100& pai)
{
    for (const auto& p : pai.RegistroC105) {
        // The state code is checked before the line is added, and the message quotes the rejected
        // value so that the user can find the record.
        Check(VorqTXTUtils::UFEhValida(p->UF), QStringLiteral("(C-C105) UF DESTINO: A UF \"%1\" informada é inválida!").arg(p->UF));
        Add(fTexto(QStringLiteral("C105")) + fTexto(QString::number(int(p->OPER))) + fTexto(p->UF), true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC105Count += pai.RegistroC105.Count();
}

// One C110 and its six kinds of detail at a time. With two C110 records, the details of the first
// stand between the two C110 lines.
void TBloco_C::WriteRegistroC110(TRegistroC100& pai)
{
    for (const auto& p : pai.RegistroC110) {
        Add(fTexto(QStringLiteral("C110")) + fTexto(p->COD_INF) + fTexto(p->TXT_COMPL), true);
        WriteRegistroC111(*p);
        WriteRegistroC112(*p);
        WriteRegistroC113(*p);
        WriteRegistroC114(*p);
        WriteRegistroC115(*p);
        WriteRegistroC116(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC110Count += pai.RegistroC110.Count();
}

void TBloco_C::WriteRegistroC111(TRegistroC110& pai)
{
    TEventsBloco_C* ev = Eventos();
    // Before and after handlers run once for each C110, even if it has no C111, so a handler can
    // supply lines where the tree has none. Without an owner an empty event is passed, which
    // AddExtra ignores.
    AddExtra(ev ? ev->OnBeforeWriteRegistroC111 : TWriteRegistroEvent());
    for (const auto& p : pai.RegistroC111) {
        // Counted only if the line went in, because the handler had a chance to change it first.
        if (AddComEvento(fTexto(QStringLiteral("C111")) + fTexto(p->NUM_PROC) + fTexto(codigoProcesso(p->IND_PROC)),
                         ev ? ev->OnWriteRegistroC111 : TWriteRegistroEvent()))
            Contou(RegistroC111Count);
    }
    AddExtra(ev ? ev->OnAfterWriteRegistroC111 : TWriteRegistroEvent());
}

void TBloco_C::WriteRegistroC112(TRegistroC110& pai)
{
    for (const auto& p : pai.RegistroC112) {
        // COD_DA is written as its enum position; both dates go through fData, so the due date and
        // the payment date share one format.
        Add(fTexto(QStringLiteral("C112")) + fInt(int(p->COD_DA)) + fTexto(p->UF) + fTexto(p->NUM_DA)
                + fTexto(p->COD_AUT) + fMoeda(p->VL_DA) + fData(p->DT_VCTO) + fData(p->DT_PGTO),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC112Count += pai.RegistroC112.Count();
}

void TBloco_C::WriteRegistroC113(TRegistroC110& pai)
{
    // The key of the referenced document exists only from this layout version on. The comparison
    // uses enum positions, so newer versions must be declared after older ones.
    const bool comChave = int(versaoDe(Bloco_0())) >= int(vlVersao110);
    for (const auto& p : pai.RegistroC113) {
        QString l = fTexto(QStringLiteral("C113")) + fInt(int(p->IND_OPER)) + fInt(int(p->IND_EMIT))
                    + fTexto(p->COD_PART) + fTexto(p->COD_MOD) + fTexto(p->SER) + fTexto(p->SUB)
                    + fTexto(p->NUM_DOC) + fData(p->DT_DOC);
        // Added at the end, so an older layout simply has one field fewer and the positions of the
        // others do not move.
        if (comChave)
            l += fTexto(p->CHV_DOCe);
        Add(l, true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC113Count += pai.RegistroC113.Count();
}

void TBloco_C::WriteRegistroC114(TRegistroC110& pai)
{
    for (const auto& p : pai.RegistroC114) {
        // Identifies a coupon by printer and number; the printed-coupon counterpart of C116, which
        // refers to an electronic one by its key.
        Add(fTexto(QStringLiteral("C114")) + fTexto(p->COD_MOD) + fTexto(p->ECF_FAB) + fTexto(p->ECF_CX)
                + fTexto(p->NUM_DOC) + fData(p->DT_DOC),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC114Count += pai.RegistroC114.Count();
}

void TBloco_C::WriteRegistroC115(TRegistroC110& pai)
{
    for (const auto& p : pai.RegistroC115) {
        // Collection data first, then delivery data, each as CNPJ, IE, CPF and municipality.
        // Swapping the groups would still give a line with the right number of fields, so the
        // order deserves care.
        Add(fTexto(QStringLiteral("C115")) + fTexto(codigoTransporte(p->IND_CARGA)) + fTexto(p->CNPJ_COL)
                + fTexto(p->IE_COL) + fTexto(p->CPF_COL) + fTexto(p->COD_MUN_COL) + fTexto(p->CNPJ_ENTG)
                + fTexto(p->IE_ENTG) + fTexto(p->CPF_ENTG) + fTexto(p->COD_MUN_ENTG),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC115Count += pai.RegistroC115.Count();
}

void TBloco_C::WriteRegistroC116(TRegistroC110& pai)
{
    for (const auto& p : pai.RegistroC116) {
        Add(fTexto(QStringLiteral("C116")) + fTexto(p->COD_MOD) + fTexto(p->NR_SAT) + fTexto(p->CHV_CFE)
                + fTexto(p->NUM_CFE) + fData(p->DT_DOC),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC116Count += pai.RegistroC116.Count();
}

void TBloco_C::WriteRegistroC120(TRegistroC100& pai)
{
    const char* saida = "saída";
    // Import data on an outgoing document. The rule holds for both profiles, so it needs neither
    // block 0 nor CheckPerfil and names the two profiles in the message.
    if (pai.RegistroC120.Count() > 0 && pai.IND_OPER == tpSaidaPrestacao)
        Check(false, QStringLiteral("O RegistroC120, não deve ser gerado em movimentações de %1, no %2 e no %3, conforme ATO COTEPE 09/08")
                         .arg(QString::fromUtf8(saida), kPerfilA, kPerfilB));
    TEventsBloco_C* ev = Eventos();
    AddExtra(ev ? ev->OnBeforeWriteRegistroC120 : TWriteRegistroEvent());
    for (const auto& p : pai.RegistroC120) {
        // The import document goes through the handler path, so this counter rises per line added
        // and not by the length of the list.
        if (AddComEvento(fTexto(QStringLiteral("C120")) + fInt(int(p->COD_DOC_IMP)) + fTexto(p->NUM_DOC__IMP)
                             + fMoeda(p->PIS_IMP) + fMoeda(p->COFINS_IMP) + fTexto(p->NUM_ACDRAW),
                         ev ? ev->OnWriteRegistroC120 : TWriteRegistroEvent()))
            Contou(RegistroC120Count);
    }
    AddExtra(ev ? ev->OnAfterWriteRegistroC120 : TWriteRegistroEvent());
}

namespace {
// Common text for C130, C160 and C165, which are reserved for outgoing documents under either
// profile; only the record type varies.
QString mensagemEntrada(const char* reg)
{
    return QStringLiteral("O Registro%1, não deve ser gerado em movimentações de entrada, no %2 e no %3, conforme ATO COTEPE 09/08")
        .arg(QLatin1String(reg), kPerfilA, kPerfilB);
}
} // namespace

void TBloco_C::WriteRegistroC130(TRegistroC100& pai)
{
    // The opposite of the C120 rule: here an incoming document is the offence. An empty list
    // passes, so purchases without these records raise nothing.
    if (pai.RegistroC130.Count() > 0 && pai.IND_OPER == tpEntradaAquisicao)
        Check(false, mensagemEntrada("C130"));
    for (const auto& p : pai.RegistroC130) {
        Add(fTexto(QStringLiteral("C130")) + fMoeda(p->VL_SERV_NT, false, 0, 2) + fMoeda(p->VL_BC_ISSQN, false, 0, 2)
                + fMoeda(p->VL_ISSQN, false, 0, 2) + fMoeda(p->VL_BC_IRRF, false, 0, 2) + fMoeda(p->VL_IRRF, false, 0, 2)
                + fMoeda(p->VL_BC_PREV, false, 0, 2) + fMoeda(p->VL_PREV, false, 0, 2),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC130Count += pai.RegistroC130.Count();
}

void TBloco_C::WriteRegistroC140(TRegistroC100& pai)
{
    for (const auto& p : pai.RegistroC140) {
        // The number of instalments takes two digits. It is a field of its own and is not compared
        // with the number of C141 records below.
        Add(fTexto(QStringLiteral("C140")) + fInt(int(p->IND_EMIT)) + fTexto(codigoTitulo(p->IND_TIT))
                + fTexto(p->DESC_TIT) + fTexto(p->NUM_TIT) + fInt(p->QTD_PARC, 2) + fMoeda(p->VL_TIT),
            true);
        // The instalments come right after their own bill, before the next C140, so that they stay
        // attached to it.
        WriteRegistroC141(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC140Count += pai.RegistroC140.Count();
}

void TBloco_C::WriteRegistroC141(TRegistroC140& pai)
{
    for (const auto& p : pai.RegistroC141) {
        Add(fTexto(QStringLiteral("C141")) + fTexto(p->NUM_PARC) + fData(p->DT_VCTO) + fMoeda(p->VL_PARC), true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC141Count += pai.RegistroC141.Count();
}

void TBloco_C::WriteRegistroC160(TRegistroC100& pai)
{
    // Transport volumes go with outgoing goods only. The test looks at the parent, since the C160
    // record itself does not know the direction.
    if (pai.RegistroC160.Count() > 0 && pai.IND_OPER == tpEntradaAquisicao)
        Check(false, mensagemEntrada("C160"));
    for (const auto& p : pai.RegistroC160) {
        // The two weights use the amount format and so follow its decimals, while the number of
        // volumes is a plain integer.
        Add(fTexto(QStringLiteral("C160")) + fTexto(p->COD_PART) + fTexto(p->VEIC_ID) + fInt(p->QTD_VOL)
                + fMoeda(p->PESO_BRT) + fMoeda(p->PESO_LIQ) + fTexto(p->UF_ID),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC160Count += pai.RegistroC160.Count();
}

void TBloco_C::WriteRegistroC165(TRegistroC100& pai)
{
    // Same restriction as for C160; each of the two is tested by its own list, so a document with
    // both gets two messages.
    if (pai.RegistroC165.Count() > 0 && pai.IND_OPER == tpEntradaAquisicao)
        Check(false, mensagemEntrada("C165"));
    for (const auto& p : pai.RegistroC165) {
        Add(fTexto(QStringLiteral("C165")) + fTexto(p->COD_PART) + fTexto(p->VEIC_ID) + fTexto(p->COD_AUT)
                + fTexto(p->NR_PASSE) + fTexto(p->HORA) + fTexto(p->TEMPER) + fInt(p->QTD_VOL) + fMoeda(p->PESO_BRT)
                + fMoeda(p->PESO_LIQ) + fTexto(p->NOM_MOT) + fTexto(p->CPF) + fTexto(p->UF_ID),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC165Count += pai.RegistroC165.Count();
}

// Writes the items of one document. Each item passes through the line handler and is followed by
// its details C171 to C179, so the details stand between one C170 and the next.
void TBloco_C::WriteRegistroC170(TRegistroC100& pai)
{
    TEventsBloco_C* ev = Eventos();
    AddExtra(ev ? ev->OnBeforeWriteRegistroC170 : TWriteRegistroEvent());
    for (const auto& p : pai.RegistroC170) {
        const TRegistroC170& r = *p;
        QString l = fTexto(QStringLiteral("C170"));
        l += fTexto(r.NUM_ITEM);
        l += fTexto(r.COD_ITEM);
        l += fTexto(r.DESCR_COMPL);
        // A quantity, not an amount: its five places as they are, never through the four-place step.
        l += fDec(r.QTD, 5);
        l += fTexto(r.UNID);
        l += fMoeda(r.VL_ITEM);
        l += fMoeda(r.VL_DESC);
        // The item's own movement indicator, written as an enum position; not to be confused with
        // the IND_MOV of C001, which opens the block.
        l += fInt(int(r.IND_MOV));
        // Widths 3 and 4 keep codes that begin with zero at full length, in case the caller
        // supplied them without the leading digits.
        l += fTexto(r.CST_ICMS, 3);
        l += fTexto(r.CFOP, 4);
        l += fTexto(r.COD_NAT);
        l += fMoeda(r.VL_BC_ICMS);
        l += fMoeda(r.ALIQ_ICMS);
        l += fMoeda(r.VL_ICMS);
        l += fMoeda(r.VL_BC_ICMS_ST);
        l += fMoeda(r.ALIQ_ST);
        l += fMoeda(r.VL_ICMS_ST);
        // The assessment period may come back as one blank instead of an empty text when it is
        // neither monthly nor ten-day.
        l += fTexto(codigoApuracao(r.IND_APUR));
        // Uses the variant that respects an empty code: an item without an IPI situation gets an
        // empty field and not one filled with zeros.
        l += fTextoZ(r.CST_IPI, 2);
        l += fTexto(r.COD_ENQ);
        l += fMoeda(r.VL_BC_IPI);
        l += fMoeda(r.ALIQ_IPI);
        l += fMoeda(r.VL_IPI);
        l += fTextoZ(r.CST_PIS, 2);
        // From here the contribution fields leave zeros empty, while the ICMS and IPI amounts
        // above do not ask for that.
        l += fMoeda(r.VL_BC_PIS, true);
        // The only item field type whose number of places depends on the period; the COFINS rate
        // below uses the same helper so that both switch together.
        l += fTaxaZ(r.ALIQ_PIS_PERC);
        // The base as a quantity gets three places and the rate in currency, next, four. They are
        // the alternative to the base as an amount with a percentage rate; whichever pair is zero
        // stays empty.
        l += fMascara(r.QUANT_BC_PIS, QStringLiteral("#0.000"), true);
        l += fMascara(r.ALIQ_PIS_R, QStringLiteral("#0.0000"), true);
        l += fMoeda(r.VL_PIS, true);
        l += fTextoZ(r.CST_COFINS, 2);
        l += fMoeda(r.VL_BC_COFINS, true);
        l += fTaxaZ(r.ALIQ_COFINS_PERC);
        l += fMascara(r.QUANT_BC_COFINS, QStringLiteral("#0.000"), true);
        l += fMascara(r.ALIQ_COFINS_R, QStringLiteral("#0.0000"), true);
        l += fMoeda(r.VL_COFINS, true);
        l += fTexto(r.COD_CTA);
        // The handler sees the complete line with its fields in place, so one that edits it must
        // keep the number of delimiters.
        if (AddComEvento(l, ev ? ev->OnWriteRegistroC170 : TWriteRegistroEvent()))
            Contou(RegistroC170Count);
        // Details of this item, in ascending order of type. They take the item as parent and need
        // nothing from the document above it.
        WriteRegistroC171(*p);
        WriteRegistroC172(*p);
        WriteRegistroC173(*p);
        WriteRegistroC174(*p);
        WriteRegistroC175(*p);
        WriteRegistroC176(*p);
        WriteRegistroC177(*p);
        WriteRegistroC178(*p);
        WriteRegistroC179(*p);
    }
    AddExtra(ev ? ev->OnAfterWriteRegistroC170 : TWriteRegistroEvent());
}

void TBloco_C::WriteRegistroC171(TRegistroC170& pai)
{
    for (const auto& p : pai.RegistroC171) {
        // Tank number with width 3 and volume with three places; the volume is a double and so
        // uses fDec, not the amount format.
        Add(fTexto(QStringLiteral("C171")) + fTexto(p->NUM_TANQUE, 3) + fDec(p->QTDE, 3), true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC171Count += pai.RegistroC171.Count();
}

void TBloco_C::WriteRegistroC172(TRegistroC170& pai)
{
    for (const auto& p : pai.RegistroC172) {
        Add(fTexto(QStringLiteral("C172")) + fMoeda(p->VL_BC_ISSQN) + fMoeda(p->ALIQ_ISSQN) + fMoeda(p->VL_ISSQN), true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC172Count += pai.RegistroC172.Count();
}

void TBloco_C::WriteRegistroC173(TRegistroC170& pai)
{
    for (const auto& p : pai.RegistroC173) {
        // IND_MED and TP_PROD are written as enum positions, the quantity of the batch with three
        // places and the reference price as an amount.
        Add(fTexto(QStringLiteral("C173")) + fTexto(p->LOTE_MED) + fDec(p->QTD_ITEM, 3) + fData(p->DT_FAB)
                + fData(p->DT_VAL) + fInt(int(p->IND_MED)) + fInt(int(p->TP_PROD)) + fMoeda(p->VL_TAB_MAX),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC173Count += pai.RegistroC173.Count();
}

void TBloco_C::WriteRegistroC174(TRegistroC170& pai)
{
    for (const auto& p : pai.RegistroC174) {
        Add(fTexto(QStringLiteral("C174")) + fInt(int(p->IND_ARM)) + fTexto(p->NUM_ARM) + fTexto(p->DESCR_COMPL), true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC174Count += pai.RegistroC174.Count();
}

void TBloco_C::WriteRegistroC175(TRegistroC170& pai)
{
    for (const auto& p : pai.RegistroC175) {
        // The kind of vehicle sale goes through codigoVeiculo because its last value is written as
        // 9 and not as its position.
        Add(fTexto(QStringLiteral("C175")) + fTexto(codigoVeiculo(p->IND_VEIC_OPER)) + fTexto(p->CNPJ) + fTexto(p->UF)
                + fTexto(p->CHASSI_VEIC),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC175Count += pai.RegistroC175.Count();
}

void TBloco_C::WriteRegistroC176(TRegistroC170& pai)
{
    // The record grew in January 2017. The start of the period decides, once for the whole list,
    // whether the longer form is written.
    const bool completo = DT_INI >= QDate(2017, 1, 1);
    for (const auto& p : pai.RegistroC176) {
        const TRegistroC176& r = *p;
        // The nine fields, type included, that exist in both layouts. Their quantity and unit
        // values are doubles written with three places.
        QString l = fTexto(QStringLiteral("C176")) + fTexto(r.COD_MOD_ULT_E) + fTexto(r.NUM_DOC_ULT_E)
                    + fTexto(r.SER_ULT_E) + fData(r.DT_ULT_E) + fTexto(r.COD_PART_ULT_E) + fDec(r.QUANT_ULT_E, 3)
                    + fDec(r.VL_UNIT_ULT_E, 3) + fDec(r.VL_UNIT_BC_ST, 3);
        // Seventeen more fields for the newer layout, making 26 in all. The amounts are converted
        // to double so that each can have its own number of places: three for VL_UNIT_ICMS_ULT_E
        // and VL_UNIT_RES, two for the others.
        if (completo)
            l += fTexto(r.CHAVE_NFE_ULT_E) + fTexto(r.NUM_ITEM_ULT_E) + fDec(r.VL_UNIT_BC_ICMS_ULT_E.ParaDouble(), 2)
                 + fDec(r.ALIQ_ICMS_ULT_E.ParaDouble(), 2) + fDec(r.VL_UNIT_LIMITE_BC_ICMS_ULT_E.ParaDouble(), 2)
                 + fDec(r.VL_UNIT_ICMS_ULT_E.ParaDouble(), 3) + fDec(r.ALIQ_ST_ULT_E.ParaDouble(), 2)
                 + fDec(r.VL_UNIT_RES.ParaDouble(), 3) + fTexto(r.COD_RESP_RET) + fTexto(r.COD_MOT_RES)
                 + fTexto(r.CHAVE_NFE_RET) + fTexto(r.COD_PART_NFE_RET) + fTexto(r.SER_NFE_RET) + fTexto(r.NUM_NFE_RET)
                 + fTexto(r.ITEM_NFE_RET) + fTexto(r.COD_DA) + fTexto(r.NUM_DA);
        Add(l, true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC176Count += pai.RegistroC176.Count();
}

void TBloco_C::WriteRegistroC177(TRegistroC170& pai)
{
    for (const auto& p : pai.RegistroC177) {
        // The number of seals is held in an amount type but written with no decimals, as it is a
        // count of pieces.
        Add(fTexto(QStringLiteral("C177")) + fTexto(p->COD_SELO_IPI) + fMoeda(p->QT_SELO_IPI, false, 0), true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC177Count += pai.RegistroC177.Count();
}

void TBloco_C::WriteRegistroC178(TRegistroC170& pai)
{
    for (const auto& p : pai.RegistroC178) {
        Add(fTexto(QStringLiteral("C178")) + fTexto(p->CL_ENQ) + fMoeda(p->VL_UNID) + fDec(p->QUANT_PAD, 3), true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC178Count += pai.RegistroC178.Count();
}

void TBloco_C::WriteRegistroC179(TRegistroC170& pai)
{
    for (const auto& p : pai.RegistroC179) {
        // Five amounts and no key of its own: the line makes sense only through the C170 above it.
        Add(fTexto(QStringLiteral("C179")) + fMoeda(p->BC_ST_ORIG_DEST) + fMoeda(p->ICMS_ST_REP)
                + fMoeda(p->ICMS_ST_COMPL) + fMoeda(p->BC_RET) + fMoeda(p->ICMS_RET),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC179Count += pai.RegistroC179.Count();
}

void TBloco_C::WriteRegistroC190(TRegistroC100& pai)
{
    for (const auto& p : pai.RegistroC190) {
        const TRegistroC190& r = *p;
        // One line per combination of tax situation, CFOP and rate. The rate is written with two
        // decimals and width 6, a form that the other analytic records mostly repeat.
        Add(fTexto(QStringLiteral("C190")) + fTexto(r.CST_ICMS, 3) + fTexto(r.CFOP, 4) + fMoeda(r.ALIQ_ICMS, false, 2, 6)
                + fMoeda(r.VL_OPR) + fMoeda(r.VL_BC_ICMS) + fMoeda(r.VL_ICMS) + fMoeda(r.VL_BC_ICMS_ST)
                + fMoeda(r.VL_ICMS_ST) + fMoeda(r.VL_RED_BC) + fMoeda(r.VL_IPI) + fTexto(r.COD_OBS),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC190Count += pai.RegistroC190.Count();
}

void TBloco_C::WriteRegistroC195(TRegistroC100& pai)
{
    for (const auto& p : pai.RegistroC195) {
        // The observation goes first and its adjustments follow, since C197 carries no reference
        // to the C195 it explains except its place in the file.
        Add(fTexto(QStringLiteral("C195")) + fTexto(p->COD_OBS) + fTexto(p->TXT_COMPL), true);
        WriteRegistroC197(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC195Count += pai.RegistroC195.Count();
}

void TBloco_C::WriteRegistroC197(TRegistroC195& pai)
{
    for (const auto& p : pai.RegistroC197) {
        // The rate uses the same format as in C190, so that a comparison of the two lines works on
        // equal text.
        Add(fTexto(QStringLiteral("C197")) + fTexto(p->COD_AJ) + fTexto(p->DESCR_COMPL_AJ) + fTexto(p->COD_ITEM)
                + fMoeda(p->VL_BC_ICMS) + fMoeda(p->ALIQ_ICMS, false, 2, 6) + fMoeda(p->VL_ICMS) + fMoeda(p->VL_OUTROS),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC197Count += pai.RegistroC197.Count();
}

// --- C300 / C350 -----------------------------------------------------------------------------

void TBloco_C::WriteRegistroC300()
{
    auto& lista = FRegistroC001->RegistroC300;
    // Under profile A the daily summary is not expected, as sales are stated document by document.
    // With no block 0 the profile test is false and nothing is reported.
    CheckPerfil(lista.Count() > 0 && perfilEh(Bloco_0(), pfPerfilA), "C300", "PerfilA", "saída");
    for (const auto& p : lista) {
        const TRegistroC300& r = *p;
        Add(fTexto(QStringLiteral("C300")) + fTexto(r.COD_MOD, 2) + fTexto(r.SER) + fTexto(r.SUB)
                + fTexto(r.NUM_DOC_INI) + fTexto(r.NUM_DOC_FIN) + fData(r.DT_DOC) + fMoeda(r.VL_DOC) + fMoeda(r.VL_PIS)
                + fMoeda(r.VL_COFINS) + fTexto(r.COD_CTA),
            true);
        // Cancelled numbers come before the analytic totals, and both before the next summary.
        WriteRegistroC310(*p);
        WriteRegistroC320(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC300Count += lista.Count();
    // Only the top-level list is emptied here; the children go with the C300 records that hold
    // them.
    lista.Clear();
}

void TBloco_C::WriteRegistroC310(TRegistroC300& pai)
{
    // The check is repeated at each level because a message names the record type at fault. A file
    // with the wrong profile can thus report C300, C310, C320 and C321 separately.
    CheckPerfil(pai.RegistroC310.Count() > 0 && perfilEh(Bloco_0(), pfPerfilA), "C310", "PerfilA", "saída");
    for (const auto& p : pai.RegistroC310) {
        Add(fTexto(QStringLiteral("C310")) + fTexto(p->NUM_DOC_CANC), true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC310Count += pai.RegistroC310.Count();
}

void TBloco_C::WriteRegistroC320(TRegistroC300& pai)
{
    CheckPerfil(pai.RegistroC320.Count() > 0 && perfilEh(Bloco_0(), pfPerfilA), "C320", "PerfilA", "saída");
    for (const auto& p : pai.RegistroC320) {
        const TRegistroC320& r = *p;
        // Differs from C190 in having no tax-substitution amounts and no IPI, so the two lines
        // cannot share one builder without options.
        Add(fTexto(QStringLiteral("C320")) + fTexto(r.CST_ICMS, 3) + fTexto(r.CFOP, 4) + fMoeda(r.ALIQ_ICMS, false, 2, 6)
                + fMoeda(r.VL_OPR) + fMoeda(r.VL_BC_ICMS) + fMoeda(r.VL_ICMS) + fMoeda(r.VL_RED_BC) + fTexto(r.COD_OBS),
            true);
        // The items belong to this combination of situation, CFOP and rate, not to the day as a
        // whole, so they are written inside the loop.
        WriteRegistroC321(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC320Count += pai.RegistroC320.Count();
}

void TBloco_C::WriteRegistroC321(TRegistroC320& pai)
{
    CheckPerfil(pai.RegistroC321.Count() > 0 && perfilEh(Bloco_0(), pfPerfilA), "C321", "PerfilA", "saída");
    for (const auto& p : pai.RegistroC321) {
        const TRegistroC321& r = *p;
        // The quantity has three places and stands before its unit; the amounts after it follow
        // the usual format.
        Add(fTexto(QStringLiteral("C321")) + fTexto(r.COD_ITEM) + fDec(r.QTD, 3) + fTexto(r.UNID) + fMoeda(r.VL_ITEM)
                + fMoeda(r.VL_DESC) + fMoeda(r.VL_BC_ICMS) + fMoeda(r.VL_ICMS) + fMoeda(r.VL_PIS) + fMoeda(r.VL_COFINS),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC321Count += pai.RegistroC321.Count();
}

void TBloco_C::WriteRegistroC350()
{
    auto& lista = FRegistroC001->RegistroC350;
    // The reverse of C300: here profile B is the one excluded, because this record describes
    // single documents instead of summaries.
    CheckPerfil(lista.Count() > 0 && perfilEh(Bloco_0(), pfPerfilB), "C350", "PerfilB", "saída");
    for (const auto& p : lista) {
        const TRegistroC350& r = *p;
        Add(fTexto(QStringLiteral("C350")) + fTexto(r.SER) + fTexto(r.SUB_SER) + fTexto(r.NUM_DOC) + fData(r.DT_DOC)
                + fTexto(r.CNPJ_CPF) + fMoeda(r.VL_MERC) + fMoeda(r.VL_DOC) + fMoeda(r.VL_DESC) + fMoeda(r.VL_PIS)
                + fMoeda(r.VL_COFINS) + fTexto(r.COD_CTA),
            true);
        // Items first, then the analytic totals drawn up over them.
        WriteRegistroC370(*p);
        WriteRegistroC390(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC350Count += lista.Count();
    lista.Clear();
}

void TBloco_C::WriteRegistroC370(TRegistroC350& pai)
{
    CheckPerfil(pai.RegistroC370.Count() > 0 && perfilEh(Bloco_0(), pfPerfilB), "C370", "PerfilB", "saída");
    for (const auto& p : pai.RegistroC370) {
        const TRegistroC370& r = *p;
        // Item value and discount take three decimals here, unlike the same fields in C170 and
        // C321, so do not replace these calls with the plain form.
        Add(fTexto(QStringLiteral("C370")) + fTexto(r.NUM_ITEM, 3) + fTexto(r.COD_ITEM) + fDec(r.QTD, 3) + fTexto(r.UNID)
                + fMoeda(r.VL_ITEM, false, 3) + fMoeda(r.VL_DESC, false, 3),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC370Count += pai.RegistroC370.Count();
}

void TBloco_C::WriteRegistroC390(TRegistroC350& pai)
{
    // Reported for each C350 that has such records, so one wrong profile can lead to several equal
    // messages.
    CheckPerfil(pai.RegistroC390.Count() > 0 && perfilEh(Bloco_0(), pfPerfilB), "C390", "PerfilB", "saída");
    for (const auto& p : pai.RegistroC390) {
        const TRegistroC390& r = *p;
        Add(fTexto(QStringLiteral("C390")) + fTexto(r.CST_ICMS, 3) + fTexto(r.CFOP, 4) + fMoeda(r.ALIQ_ICMS)
                + fMoeda(r.VL_OPR) + fMoeda(r.VL_BC_ICMS) + fMoeda(r.VL_ICMS) + fMoeda(r.VL_RED_BC) + fTexto(r.COD_OBS),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC390Count += pai.RegistroC390.Count();
}

// --- C500 ------------------------------------------------------------------------------------

void TBloco_C::WriteRegistroC500()
{
    auto& lista = FRegistroC001->RegistroC500;
    for (const auto& p : lista) {
        const TRegistroC500& r = *p;
        const QString mod = r.COD_MOD.toUpper();
        // Only the utility models are accepted: 06, 28 and 29. The message quotes the code as the
        // caller gave it, not the upper-case copy used for comparing.
        Check(mod == QLatin1String("06") || mod == QLatin1String("28") || mod == QLatin1String("29"),
              QStringLiteral("Registro C500 : O código do modelo \"%1\" não está na lista de valores válidos \"%2\" !")
                  .arg(r.COD_MOD, QStringLiteral("[06, 28, 29]")));
        // The consumption class is valid only in relation to the model, so both go into the test.
        // That is also why the message states two alternatives.
        Check(VorqTXTUtils::ClasseConsumoEhValida(r.COD_MOD, r.COD_CONS),
              QStringLiteral("Registro C500 : Se o modelo for 06 (energia elétrica) ou 28 (gás canalizado), os valores "
                             "válidos são \"%1\". Se o modelo for 29 (água canalizada), o valor deve constar da Tabela "
                             "4.4.2 do Ato COTEPE/ICMS nº 09, de 18 de abril de 2008. !")
                  .arg(QStringLiteral("[01, 02, 03, 04, 05, 06, 07, 08]")));
        // The document number gets width 9. Zeros are left empty for PIS and COFINS only, and
        // connection type and voltage group, at the end of the line, stay empty when none was
        // chosen.
        Add(fTexto(QStringLiteral("C500")) + fInt(int(r.IND_OPER)) + fInt(int(r.IND_EMIT)) + fTexto(r.COD_PART)
                + fTexto(r.COD_MOD, 2) + fTexto(CodSitParaTexto(r.COD_SIT)) + fTexto(r.SER) + fTexto(r.SUB)
                + fTexto(r.COD_CONS) + fTexto(r.NUM_DOC, 9) + fData(r.DT_DOC) + fData(r.DT_E_S) + fMoeda(r.VL_DOC)
                + fMoeda(r.VL_DESC) + fMoeda(r.VL_FORN) + fMoeda(r.VL_SERV_NT) + fMoeda(r.VL_TERC) + fMoeda(r.VL_DA)
                + fMoeda(r.VL_BC_ICMS) + fMoeda(r.VL_ICMS) + fMoeda(r.VL_BC_ICMS_ST) + fMoeda(r.VL_ICMS_ST)
                + fTexto(r.COD_INF) + fMoeda(r.VL_PIS, true) + fMoeda(r.VL_COFINS, true)
                + fTexto(codigoLigacao(r.TP_LIGACAO)) + fTexto(codigoGrupoTensao(r.COD_GRUPO_TENSAO)),
            true);
        // Items, then the analytic totals, both under this bill; the next C500 starts a new pair
        // of lists.
        WriteRegistroC510(*p);
        WriteRegistroC590(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC500Count += lista.Count();
    lista.Clear();
}

void TBloco_C::WriteRegistroC510(TRegistroC500& pai)
{
    // Bill items are excluded under profile B in both directions, so the text names incoming and
    // outgoing movements. The bill itself, C500, has no such profile test.
    if (pai.RegistroC510.Count() > 0 && perfilEh(Bloco_0(), pfPerfilB))
        Check(false, QStringLiteral("O RegistroC510, não deve ser gerado em movimentações de entrada nem saída, no %1 , "
                                    "conforme ATO COTEPE 09/08")
                         .arg(kPerfilB));
    TEventsBloco_C* ev = Eventos();
    // Runs for each bill even without items, as for C111, so that a handler can add lines of its
    // own.
    AddExtra(ev ? ev->OnBeforeWriteRegistroC510 : TWriteRegistroEvent());
    for (const auto& p : pai.RegistroC510) {
        const TRegistroC510& r = *p;
        // IND_REC is written as an enum position, unlike the codes around it, which are text and
        // only get a width.
        if (AddComEvento(fTexto(QStringLiteral("C510")) + fTexto(r.NUM_ITEM, 3) + fTexto(r.COD_ITEM)
                             + fTexto(r.COD_CLASS, 4) + fDec(r.QTD, 3) + fTexto(r.UNID) + fMoeda(r.VL_ITEM)
                             + fMoeda(r.VL_DESC) + fTexto(r.CST_ICMS, 3) + fTexto(r.CFOP, 4) + fMoeda(r.VL_BC_ICMS)
                             + fMoeda(r.ALIQ_ICMS) + fMoeda(r.VL_ICMS) + fMoeda(r.VL_BC_ICMS_ST) + fMoeda(r.ALIQ_ST)
                             + fMoeda(r.VL_ICMS_ST) + fInt(int(r.IND_REC)) + fTexto(r.COD_PART) + fMoeda(r.VL_PIS)
                             + fMoeda(r.VL_COFINS) + fTexto(r.COD_CTA),
                         ev ? ev->OnWriteRegistroC510 : TWriteRegistroEvent()))
            Contou(RegistroC510Count);
    }
    AddExtra(ev ? ev->OnAfterWriteRegistroC510 : TWriteRegistroEvent());
}

void TBloco_C::WriteRegistroC590(TRegistroC500& pai)
{
    for (const auto& p : pai.RegistroC590) {
        const TRegistroC590& r = *p;
        // Here VL_RED_BC follows the two tax-substitution amounts. C690 has the same fields in
        // another order, so a line must not be copied from one to the other.
        Add(fTexto(QStringLiteral("C590")) + fTexto(r.CST_ICMS, 3) + fTexto(r.CFOP, 4) + fMoeda(r.ALIQ_ICMS, false, 2, 6)
                + fMoeda(r.VL_OPR) + fMoeda(r.VL_BC_ICMS) + fMoeda(r.VL_ICMS) + fMoeda(r.VL_BC_ICMS_ST)
                + fMoeda(r.VL_ICMS_ST) + fMoeda(r.VL_RED_BC) + fTexto(r.COD_OBS),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC590Count += pai.RegistroC590.Count();
}

// --- C400 / C495: fiscal printers ----------------------------------------------------------------

void TBloco_C::WriteRegistroC400()
{
    auto& lista = FRegistroC001->RegistroC400;
    for (const auto& p : lista) {
        const TRegistroC400& r = *p;
        // Describes the printer itself and carries no amounts; those begin with the C405 lines
        // below it.
        Add(fTexto(QStringLiteral("C400")) + fTexto(r.COD_MOD) + fTexto(r.ECF_MOD) + fTexto(r.ECF_FAB) + fTexto(r.ECF_CX),
            true);
        WriteRegistroC405(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC400Count += lista.Count();
    lista.Clear();
}

void TBloco_C::WriteRegistroC405(TRegistroC400& pai)
{
    for (const auto& p : pai.RegistroC405) {
        const TRegistroC405& r = *p;
        // Counters with fixed widths, 3 for CRO and 6 for CRZ, while the last coupon number takes
        // the width valid for the period. In a period before October 2013 that is 6, afterwards 9.
        Add(fTexto(QStringLiteral("C405")) + fData(r.DT_DOC) + fInt(r.CRO, 3) + fInt(r.CRZ, 6)
                + fInt(r.NUM_COO_FIN, TamanhoCupom()) + fMoeda(r.GT_FIN) + fMoeda(r.VL_BRT),
            true);
        // Daily contributions, totalizers, single coupons and analytic totals of this one C405.
        // C420 and C460 write their own children, so each branch is complete before the next
        // begins.
        WriteRegistroC410(*p);
        WriteRegistroC420(*p);
        WriteRegistroC460(*p);
        WriteRegistroC490(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC405Count += pai.RegistroC405.Count();
}

void TBloco_C::WriteRegistroC410(TRegistroC405& pai)
{
    for (const auto& p : pai.RegistroC410) {
        // Only two amounts: the day they refer to is known from the C405 above.
        Add(fTexto(QStringLiteral("C410")) + fMoeda(p->VL_PIS) + fMoeda(p->VL_COFINS), true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC410Count += pai.RegistroC410.Count();
}

void TBloco_C::WriteRegistroC420(TRegistroC405& pai)
{
    for (const auto& p : pai.RegistroC420) {
        const TRegistroC420& r = *p;
        // NR_TOT is left empty when zero; otherwise it has two digits. A zero thus means that the
        // totalizer has no number, not that its number is 00.
        Add(fTexto(QStringLiteral("C420")) + fTexto(r.COD_TOT_PAR) + fMoeda(r.VLR_ACUM_TOT) + fInt(r.NR_TOT, 2, true)
                + fTexto(r.DESCR_NR_TOT),
            true);
        WriteRegistroC425(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC420Count += pai.RegistroC420.Count();
}

void TBloco_C::WriteRegistroC425(TRegistroC420& pai)
{
    // Kept in a variable because it serves twice, for the profile and for the item list; both uses
    // must allow for its being null.
    TBloco_0* bloco0 = Bloco_0();
    CheckPerfil(pai.RegistroC425.Count() > 0 && perfilEh(bloco0, pfPerfilA), "C425", "PerfilA", "saída");
    for (const auto& p : pai.RegistroC425) {
        const TRegistroC425& r = *p;
        // Without block 0 (a block written on its own) there is no item list to look in.
        if (bloco0)
            Check(bloco0->Registro0001()->Registro0200().LocalizaRegistro(r.COD_ITEM),
                  QStringLiteral("(C-C425) ITENS: O código do item \"%1\" não existe no registro 0200!").arg(r.COD_ITEM));
        // Written for each item after the look-up, with the quantity to three places. The item
        // code is the link to 0200, so it must be spelled the same in both.
        Add(fTexto(QStringLiteral("C425")) + fTexto(r.COD_ITEM) + fDec(r.QTD, 3) + fTexto(r.UNID) + fMoeda(r.VL_ITEM)
                + fMoeda(r.VL_PIS) + fMoeda(r.VL_COFINS),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC425Count += pai.RegistroC425.Count();
}

void TBloco_C::WriteRegistroC460(TRegistroC405& pai)
{
    // Single coupons are not expected under profile B, while the item summary C425 is the one
    // excluded under profile A: together the two tests separate the two ways of stating sales.
    CheckPerfil(pai.RegistroC460.Count() > 0 && perfilEh(Bloco_0(), pfPerfilB), "C460", "PerfilB", "saída");
    TEventsBloco_C* ev = Eventos();
    for (const auto& p : pai.RegistroC460) {
        const TRegistroC460& r = *p;
        // The number uses the same period-dependent width as C405, so that coupons and the day's
        // last number can be compared. Zero amounts are left empty.
        if (AddComEvento(fTexto(QStringLiteral("C460")) + fTexto(r.COD_MOD) + fTexto(CodSitParaTexto(r.COD_SIT))
                             + fTexto(r.NUM_DOC, TamanhoCupom()) + fData(r.DT_DOC) + fMoeda(r.VL_DOC, true)
                             + fMoeda(r.VL_PIS, true) + fMoeda(r.VL_COFINS, true) + fTexto(r.CPF_CNPJ)
                             + fTexto(r.NOM_ADQ),
                         ev ? ev->OnWriteRegistroC460 : TWriteRegistroEvent()))
            Contou(RegistroC460Count);
        // The items follow their own coupon. C460 has a line handler only; the handlers before and
        // after a group exist for the items.
        WriteRegistroC470(*p);
    }
}

void TBloco_C::WriteRegistroC470(TRegistroC460& pai)
{
    CheckPerfil(pai.RegistroC470.Count() > 0 && perfilEh(Bloco_0(), pfPerfilB), "C470", "PerfilB", "saída");
    TEventsBloco_C* ev = Eventos();
    AddExtra(ev ? ev->OnBeforeWriteRegistroC470 : TWriteRegistroEvent());
    for (const auto& p : pai.RegistroC470) {
        const TRegistroC470& r = *p;
        // Sold and cancelled quantities stand side by side, each with three places, so a partly
        // cancelled item stays on one line.
        if (AddComEvento(fTexto(QStringLiteral("C470")) + fTexto(r.COD_ITEM) + fDec(r.QTD, 3) + fDec(r.QTD_CANC, 3)
                             + fTexto(r.UNID) + fMoeda(r.VL_ITEM) + fTexto(r.CST_ICMS, 3) + fTexto(r.CFOP, 4)
                             + fMoeda(r.ALIQ_ICMS, false, 2, 6) + fMoeda(r.VL_PIS) + fMoeda(r.VL_COFINS),
                         ev ? ev->OnWriteRegistroC470 : TWriteRegistroEvent()))
            Contou(RegistroC470Count);
    }
    AddExtra(ev ? ev->OnAfterWriteRegistroC470 : TWriteRegistroEvent());
}

void TBloco_C::WriteRegistroC490(TRegistroC405& pai)
{
    for (const auto& p : pai.RegistroC490) {
        const TRegistroC490& r = *p;
        // Totals of the day by situation, CFOP and rate, without the base reduction that C320 has.
        Add(fTexto(QStringLiteral("C490")) + fTexto(r.CST_ICMS, 3) + fTexto(r.CFOP, 4) + fMoeda(r.ALIQ_ICMS, false, 2, 6)
                + fMoeda(r.VL_OPR) + fMoeda(r.VL_BC_ICMS) + fMoeda(r.VL_ICMS) + fTexto(r.COD_OBS),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC490Count += pai.RegistroC490.Count();
}

void TBloco_C::WriteRegistroC495()
{
    auto& lista = FRegistroC001->RegistroC495;
    TBloco_0* bloco0 = Bloco_0();
    // Each condition guards the next: a missing block 0 is caught before its state is read. A file
    // from Bahia for January 2014 or later gets the message, one for December 2013 does not. It
    // comes once for the list, not per record.
    if (lista.Count() > 0 && DT_INI >= QDate(2014, 1, 1) && bloco0 && bloco0->Registro0000()->UF == QLatin1String("BA"))
        Check(false, QStringLiteral("A partir de 01/01/2014, os contribuintes situados na Bahia obrigados a este "
                                    "registro devem apresentar o registro C425."));
    for (const auto& p : lista) {
        const TRegistroC495& r = *p;
        // The rate comes before the item code, unlike in the other records with items, so take the
        // order from here and not from C425.
        Add(fTexto(QStringLiteral("C495")) + fMoeda(r.ALIQ_ICMS, false, 2, 6) + fTexto(r.COD_ITEM) + fDec(r.QTD, 3)
                + fDec(r.QTD_CANC, 3) + fTexto(r.UNID) + fMoeda(r.VL_ITEM) + fMoeda(r.VL_DESC) + fMoeda(r.VL_CANC)
                + fMoeda(r.VL_ACMO) + fMoeda(r.VL_BC_ICMS) + fMoeda(r.VL_ICMS) + fMoeda(r.VL_ISEN) + fMoeda(r.VL_NT)
                + fMoeda(r.VL_ICMS_ST),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC495Count += lista.Count();
    lista.Clear();
}

// --- C600 / C700: consolidations -----------------------------------------------------------------

void TBloco_C::WriteRegistroC600()
{
    auto& lista = FRegistroC001->RegistroC600;
    // Consolidated bills are excluded under profile A in both directions, hence the variant of the
    // check that names no single movement.
    CheckPerfilEntradaSaida(lista.Count() > 0 && perfilEh(Bloco_0(), pfPerfilA), "C600", "PerfilA");
    for (const auto& p : lista) {
        const TRegistroC600& r = *p;
        // Most codes here have a fixed width, such as 7 for the municipality. The quantities
        // QTD_CONS, QTD_CANC and CONS use the amount format like the values around them.
        Add(fTexto(QStringLiteral("C600")) + fTexto(r.COD_MOD, 2) + fTexto(r.COD_MUN, 7) + fTexto(r.SER, 4)
                + fTexto(r.SUB, 3) + fTexto(r.COD_CONS, 2) + fMoeda(r.QTD_CONS) + fMoeda(r.QTD_CANC) + fData(r.DT_DOC)
                + fMoeda(r.VL_DOC) + fMoeda(r.VL_DESC) + fMoeda(r.CONS) + fMoeda(r.VL_FORN) + fMoeda(r.VL_SERV_NT)
                + fMoeda(r.VL_TERC) + fMoeda(r.VL_DA) + fMoeda(r.VL_BC_ICMS) + fMoeda(r.VL_ICMS)
                + fMoeda(r.VL_BC_ICMS_ST) + fMoeda(r.VL_ICMS_ST) + fMoeda(r.VL_PIS) + fMoeda(r.VL_COFINS),
            true);
        // Cancelled numbers, items and analytic totals of this consolidation, in ascending order
        // of type.
        WriteRegistroC601(*p);
        WriteRegistroC610(*p);
        WriteRegistroC690(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC600Count += lista.Count();
    lista.Clear();
}

void TBloco_C::WriteRegistroC601(TRegistroC600& pai)
{
    CheckPerfilEntradaSaida(pai.RegistroC601.Count() > 0 && perfilEh(Bloco_0(), pfPerfilA), "C601", "PerfilA");
    for (const auto& p : pai.RegistroC601) {
        // One line per cancelled number; the series and the model it belongs to are those of the
        // C600 above.
        Add(fTexto(QStringLiteral("C601")) + fTexto(p->NUM_DOC_CANC), true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC601Count += pai.RegistroC601.Count();
}

void TBloco_C::WriteRegistroC610(TRegistroC600& pai)
{
    // Tested per parent: a C600 without items adds no message for C610, even under profile A.
    CheckPerfilEntradaSaida(pai.RegistroC610.Count() > 0 && perfilEh(Bloco_0(), pfPerfilA), "C610", "PerfilA");
    for (const auto& p : pai.RegistroC610) {
        const TRegistroC610& r = *p;
        // QTD asks for size 3; under the writer's mask it goes through that mask like the money fields.
        Add(fTexto(QStringLiteral("C610")) + fTexto(r.COD_CLASS, 4) + fTexto(r.COD_ITEM)
                + LFill(r.QTD, 3, 2, false, QLatin1Char('0')) + fTexto(r.UNID) + fMoeda(r.VL_ITEM) + fMoeda(r.VL_DESC)
                + fTexto(r.CST_ICMS, 3) + fTexto(r.CFOP, 4) + fMoeda(r.ALIQ_ICMS, false, 3) + fMoeda(r.VL_BC_ICMS)
                + fMoeda(r.VL_ICMS) + fMoeda(r.VL_BC_ICMS_ST) + fMoeda(r.VL_ICMS_ST) + fMoeda(r.VL_PIS)
                + fMoeda(r.VL_COFINS) + fTexto(r.COD_CTA),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC610Count += pai.RegistroC610.Count();
}

void TBloco_C::WriteRegistroC690(TRegistroC600& pai)
{
    CheckPerfilEntradaSaida(pai.RegistroC690.Count() > 0 && perfilEh(Bloco_0(), pfPerfilA), "C690", "PerfilA");
    for (const auto& p : pai.RegistroC690) {
        const TRegistroC690& r = *p;
        // VL_RED_BC stands before the tax-substitution amounts, the other way round from C590 and
        // C790.
        Add(fTexto(QStringLiteral("C690")) + fTexto(r.CST_ICMS, 3) + fTexto(r.CFOP, 4) + fMoeda(r.ALIQ_ICMS, false, 2, 6)
                + fMoeda(r.VL_OPR) + fMoeda(r.VL_BC_ICMS) + fMoeda(r.VL_ICMS) + fMoeda(r.VL_RED_BC)
                + fMoeda(r.VL_BC_ICMS_ST) + fMoeda(r.VL_ICMS_ST) + fTexto(r.COD_OBS),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC690Count += pai.RegistroC690.Count();
}

void TBloco_C::WriteRegistroC700()
{
    auto& lista = FRegistroC001->RegistroC700;
    for (const auto& p : lista) {
        const TRegistroC700& r = *p;
        // A range of order numbers with width 9 on both ends, followed by the first and last date.
        // Nothing here checks that the ends are in order; that is the caller's duty.
        Add(fTexto(QStringLiteral("C700")) + fTexto(r.COD_MOD, 2) + fTexto(r.SER, 4) + fInt(r.NRO_ORD_INI, 9)
                + fInt(r.NRO_ORD_FIN, 9) + fData(r.DT_DOC_INI) + fData(r.DT_DOC_FIN) + fTexto(r.NOM_MEST)
                + fTexto(r.CHV_COD_DIG),
            true);
        WriteRegistroC790(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC700Count += lista.Count();
    lista.Clear();
}

void TBloco_C::WriteRegistroC790(TRegistroC700& pai)
{
    for (const auto& p : pai.RegistroC790) {
        const TRegistroC790& r = *p;
        // Same fields and order as C590, with a level below it that C590 does not have.
        Add(fTexto(QStringLiteral("C790")) + fTexto(r.CST_ICMS, 3) + fTexto(r.CFOP, 4) + fMoeda(r.ALIQ_ICMS, false, 2, 6)
                + fMoeda(r.VL_OPR) + fMoeda(r.VL_BC_ICMS) + fMoeda(r.VL_ICMS) + fMoeda(r.VL_BC_ICMS_ST)
                + fMoeda(r.VL_ICMS_ST) + fMoeda(r.VL_RED_BC) + fTexto(r.COD_OBS),
            true);
        // The tax substitution by state splits up the amounts of this C790 line, so it has to
        // follow directly.
        WriteRegistroC791(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC790Count += pai.RegistroC790.Count();
}

void TBloco_C::WriteRegistroC791(TRegistroC790& pai)
{
    for (const auto& p : pai.RegistroC791) {
        // The state code is not checked here, unlike in C105, so a wrong one reaches the file
        // unnoticed by this writer.
        Add(fTexto(QStringLiteral("C791")) + fTexto(p->UF) + fMoeda(p->VL_BC_ICMS_ST) + fMoeda(p->VL_ICMS_ST), true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC791Count += pai.RegistroC791.Count();
}

// --- C800 / C860: electronic fiscal coupons --------------------------------------------------------

void TBloco_C::WriteRegistroC800()
{
    auto& lista = FRegistroC001->RegistroC800;
    for (const auto& p : lista) {
        const TRegistroC800& r = *p;
        const QString sit = CodSitParaTexto(r.COD_SIT);
        // A void coupon leaves its zero values empty; its other values are written as held. A coupon
        // without a date gets an empty DT_DOC whatever its situation: there is no day to write, and a
        // made-up one (the calendar's base day) would be a false date in the tax file.
        const bool semValor = CodSitSemValor(sit);
        // The coupon number has width 6 in every period, independent of TamanhoCupom, which serves
        // the printed coupons. The equipment number has width 9.
        Add(fTexto(QStringLiteral("C800")) + fTexto(r.COD_MOD, 2) + fTexto(sit) + fTexto(r.NUM_CFE, 6) + fData(r.DT_DOC)
                + fMoeda(r.VL_CFE, semValor) + fMoeda(r.VL_PIS, semValor) + fMoeda(r.VL_COFINS, semValor)
                + fTexto(r.CNPJ_CPF) + fTexto(r.NR_SAT, 9) + fTexto(r.CHV_CFE) + fMoeda(r.VL_DESC, semValor)
                + fMoeda(r.VL_MERC, semValor) + fMoeda(r.VL_OUT_DA, semValor) + fMoeda(r.VL_ICMS, semValor)
                + fMoeda(r.VL_PIS_ST, semValor) + fMoeda(r.VL_COFINS_ST, semValor),
            true);
        // The analytic totals follow the coupon they belong to, also when its situation is one
        // without values.
        WriteRegistroC850(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC800Count += lista.Count();
    lista.Clear();
}

void TBloco_C::WriteRegistroC850(TRegistroC800& pai)
{
    for (const auto& p : pai.RegistroC850) {
        const TRegistroC850& r = *p;
        // The shortest analytic form: operation, base and tax, with neither tax substitution nor
        // base reduction.
        Add(fTexto(QStringLiteral("C850")) + fTexto(r.CST_ICMS, 3) + fTexto(r.CFOP, 4) + fMoeda(r.ALIQ_ICMS, false, 2, 6)
                + fMoeda(r.VL_OPR) + fMoeda(r.VL_BC_ICMS) + fMoeda(r.VL_ICMS) + fTexto(r.COD_OBS),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC850Count += pai.RegistroC850.Count();
}

void TBloco_C::WriteRegistroC860()
{
    auto& lista = FRegistroC001->RegistroC860;
    for (const auto& p : lista) {
        const TRegistroC860& r = *p;
        // Summary by equipment and day, with the first and last document instead of single
        // coupons. The equipment number is written without the fixed width that C800 gives it.
        Add(fTexto(QStringLiteral("C860")) + fTexto(r.COD_MOD, 2) + fTexto(r.NR_SAT) + fData(r.DT_DOC)
                + fTexto(r.DOC_INI) + fTexto(r.DOC_FIN),
            true);
        WriteRegistroC890(*p);
        FRegistroC990->QTD_LIN_C += 1;
    }
    // Counted before the list is emptied, as in the other top-level writers; the other way round
    // would always add 0.
    RegistroC860Count += lista.Count();
    lista.Clear();
}

void TBloco_C::WriteRegistroC890(TRegistroC860& pai)
{
    for (const auto& p : pai.RegistroC890) {
        const TRegistroC890& r = *p;
        // Same field sequence as C850, but under the daily summary C860, so it is counted under
        // its own type.
        Add(fTexto(QStringLiteral("C890")) + fTexto(r.CST_ICMS, 3) + fTexto(r.CFOP, 4) + fMoeda(r.ALIQ_ICMS, false, 2, 6)
                + fMoeda(r.VL_OPR) + fMoeda(r.VL_BC_ICMS) + fMoeda(r.VL_ICMS) + fTexto(r.COD_OBS),
            true);
        FRegistroC990->QTD_LIN_C += 1;
    }
    RegistroC890Count += pai.RegistroC890.Count();
}
