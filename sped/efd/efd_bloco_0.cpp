/*
 * Builds block 0 of the SPED Fiscal text file, the opening records and registration tables, from a
 * tree of record objects filled in beforehand. The New methods hang records on the tree under
 * FRegistro0001. WriteAbertura then walks it in layout order, checks the values, joins the fields
 * with LFill and its siblings and passes the lines to Add. The write methods share the period
 * DT_INI to DT_FIN, which decides whether some records and fields exist, and the line total in
 * FRegistro0990. WriteRegistro0990 prints that total, so it has to run after everything else in
 * the block. Optional event handlers can change some of the lines or put extra ones around them.
 */
#include "sped/efd/efd_bloco_0.h"

#include "sped/efd/efd_sped_fiscal.h"
#include "sped/efd/efd_validadores.h"

#include <QHash>

using namespace VorqTXTUtils;

namespace {

// The enum's ordinal is the file code, padded to two digits, so the value 7 gives "07". tiOutras
// is the exception, because its code 99 does not follow from its position. Reordering the enum
// would change the codes written.
QString CodigoTipoItem(TVorqTipoItem t)
{
    if (t == tiOutras)
        return QStringLiteral("99");
    return QStringLiteral("%1").arg(int(t), 2, 10, QLatin1Char('0'));
}

// Any value other than A and B falls to "C", so a profile added to the enum needs its own case
// here.
QString CodigoPerfil(TVorqIndPerfil p)
{
    switch (p) {
    case pfPerfilA:
        return QStringLiteral("A");
    case pfPerfilB:
        return QStringLiteral("B");
    default:
        return QStringLiteral("C");
    }
}

// Used for the text of messages only; dates in the records go through LFill.
QString DataCurta(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Records from these dates on carry the field or the record.
const QDate kDesde0300(2010, 7, 1);
// The dates are compared with the start of the period, inclusive: a period starting on 01/01/2015
// already carries 0210, one starting on 01/12/2014 does not.
const QDate kDesde0210(2015, 1, 1);
const QDate kDesdeCEST(2017, 1, 1);

// The country code is accepted with or without its leading zero. Any other text, the empty one
// included, counts as foreign and leaves the municipality of the 0150 blank.
bool ParticipanteNacional(const QString& CodPais)
{
    return CodPais == QLatin1String("01058") || CodPais == QLatin1String("1058");
}

// The literals hold accented letters, hence the explicit UTF-8 conversion. Their %s marks stay in
// place here and correspond, in order, to the values listed in the Check call.
QString Erro(const char* texto) { return QString::fromUtf8(texto); }

} // namespace

// ---- lists ------------------------------------------------------------------------------------

bool TRegistro0150List::LocalizaRegistro(const QString& AValue) const
{
    // The length of the search value picks the field: 14 characters search the CNPJ, 11 the CPF,
    // anything else the participant code. A CNPJ with its punctuation has 18 characters and is
    // therefore compared with COD_PART.
    for (const TRegistro0150* r : *this) {
        const QString& chave = AValue.size() == 14 ? r->CNPJ : AValue.size() == 11 ? r->CPF : r->COD_PART;
        if (chave == AValue)
            return true;
    }
    return false;
}

namespace {
// Linear search shared by the lists; campo picks the key of a record. The match is exact and
// case-sensitive, and an empty list gives false. The callers' lambdas declare a reference as
// return type so that no string is copied per comparison.
template <class L, class F>
bool localiza(const L& lista, const QString& AValue, F campo)
{
    for (const auto* r : lista)
        if (campo(*r) == AValue)
            return true;
    return false;
}

// Gives the position of the first match as text, counted from 1: a match on the third record
// returns "3". With no match the string is null, so callers can test isEmpty. ABuscaTxt switches
// the comparison from the code to the text of the record.
template <class L, class F, class G>
QString posicao(const L& lista, const QString& AValue, bool ABuscaTxt, F codigo, G txt)
{
    int i = 0;
    for (const auto* r : lista) {
        ++i;
        if ((ABuscaTxt ? txt(*r) : codigo(*r)) == AValue)
            return QString::number(i);
    }
    return QString();
}
} // namespace

bool TRegistro0190List::LocalizaRegistro(const QString& AValue) const
{
    return localiza(*this, AValue, [](const TRegistro0190& r) -> const QString& { return r.UNID; });
}

bool TRegistro0200List::LocalizaRegistro(const QString& AValue) const
{
    return localiza(*this, AValue, [](const TRegistro0200& r) -> const QString& { return r.COD_ITEM; });
}

bool TRegistro0206List::LocalizaRegistro(const QString& AValue) const
{
    return localiza(*this, AValue, [](const TRegistro0206& r) -> const QString& { return r.COD_COMB; });
}

bool TRegistro0300List::LocalizaRegistro(const QString& AValue) const
{
    return localiza(*this, AValue, [](const TRegistro0300& r) -> const QString& { return r.COD_IND_BEM; });
}

bool TRegistro0400List::LocalizaRegistro(const QString& AValue) const
{
    return localiza(*this, AValue, [](const TRegistro0400& r) -> const QString& { return r.COD_NAT; });
}

bool TRegistro0450List::LocalizaRegistro(const QString& AValue) const
{
    return localiza(*this, AValue, [](const TRegistro0450& r) -> const QString& { return r.COD_INF; });
}

// Unlike the one-argument overload, which only tells whether the code exists, this one answers
// with the record's position and can search by TXT, for finding a text already registered.
QString TRegistro0450List::LocalizaRegistro(const QString& AValue, bool ABuscaTxt) const
{
    return posicao(
        *this, AValue, ABuscaTxt, [](const TRegistro0450& r) -> const QString& { return r.COD_INF; },
        [](const TRegistro0450& r) -> const QString& { return r.TXT; });
}

bool TRegistro0460List::LocalizaRegistro(const QString& AValue) const
{
    return localiza(*this, AValue, [](const TRegistro0460& r) -> const QString& { return r.COD_OBS; });
}

QString TRegistro0460List::LocalizaRegistro(const QString& AValue, bool ABuscaTxt) const
{
    return posicao(
        *this, AValue, ABuscaTxt, [](const TRegistro0460& r) -> const QString& { return r.COD_OBS; },
        [](const TRegistro0460& r) -> const QString& { return r.TXT; });
}

// ---- the block ----------------------------------------------------------------------------------

TBloco_0::TBloco_0() { CriaRegistros(); }

TBloco_0::~TBloco_0() = default;

// Starts an empty tree and zeroes the counters; the constructor and LimpaRegistros both rely on
// it. The previous record objects are destroyed by the assignments, so pointers to them must not
// be kept. The new 0000 takes over the period the block already has, and F0990Escrito stays true
// until WriteRegistro0990 finds otherwise.
void TBloco_0::CriaRegistros()
{
    FRegistro0000 = std::make_unique<TRegistro0000>();
    FRegistro0001 = std::make_unique<TRegistro0001>();
    FRegistro0990 = std::make_unique<TRegistro0990>();
    FRegistro0000->DT_INI = DT_INI;
    FRegistro0000->DT_FIN = DT_FIN;
    FRegistro0005Count = FRegistro0015Count = FRegistro0150Count = FRegistro0175Count = 0;
    FRegistro0200Count = FRegistro0190Count = FRegistro0205Count = FRegistro0206Count = 0;
    FRegistro0210Count = FRegistro0220Count = FRegistro0300Count = FRegistro0305Count = 0;
    FRegistro0400Count = FRegistro0450Count = FRegistro0460Count = FRegistro0500Count = 0;
    FRegistro0600Count = 0;
    F0990Escrito = true;
}

// Drops the text already produced as well as the records and counts. The period and the event
// handlers are left as they were, so the block can be filled again without setting them anew.
void TBloco_0::LimpaRegistros()
{
    Conteudo.clear();
    CriaRegistros();
}

// The period lives twice: the block's own dates drive the date rules and the 0175 check, while the
// copy in the 0000 is what gets printed. This brings the copy up to date after the period changes;
// CriaRegistros copies only the dates known at that moment.
void TBloco_0::PeriodoDefinido()
{
    FRegistro0000->DT_INI = DT_INI;
    FRegistro0000->DT_FIN = DT_FIN;
}

int TBloco_0::ContagemRegistro(const QString& REG) const
{
    // Maps a record code to the counter member, not to its value, so the table can be static and
    // shared by all blocks while the number is read from this one. A new counted record needs an
    // entry here, its reset in CriaRegistros and its increment in the write method.
    static const QHash<QString, int TBloco_0::*> contadores = {
        {QStringLiteral("0005"), &TBloco_0::FRegistro0005Count}, {QStringLiteral("0015"), &TBloco_0::FRegistro0015Count},
        {QStringLiteral("0150"), &TBloco_0::FRegistro0150Count}, {QStringLiteral("0175"), &TBloco_0::FRegistro0175Count},
        {QStringLiteral("0190"), &TBloco_0::FRegistro0190Count}, {QStringLiteral("0200"), &TBloco_0::FRegistro0200Count},
        {QStringLiteral("0205"), &TBloco_0::FRegistro0205Count}, {QStringLiteral("0206"), &TBloco_0::FRegistro0206Count},
        {QStringLiteral("0210"), &TBloco_0::FRegistro0210Count}, {QStringLiteral("0220"), &TBloco_0::FRegistro0220Count},
        {QStringLiteral("0300"), &TBloco_0::FRegistro0300Count}, {QStringLiteral("0305"), &TBloco_0::FRegistro0305Count},
        {QStringLiteral("0400"), &TBloco_0::FRegistro0400Count}, {QStringLiteral("0450"), &TBloco_0::FRegistro0450Count},
        {QStringLiteral("0460"), &TBloco_0::FRegistro0460Count}, {QStringLiteral("0500"), &TBloco_0::FRegistro0500Count},
        {QStringLiteral("0600"), &TBloco_0::FRegistro0600Count}};
    // These three are single records without a counter of their own, so the answer is fixed.
    if (REG == QLatin1String("0000") || REG == QLatin1String("0001") || REG == QLatin1String("0100"))
        return 1;
    if (REG == QLatin1String("0990"))
        return F0990Escrito ? 1 : 0;
    // A code not in the table gives 0 rather than an error.
    const auto it = contadores.constFind(REG);
    return it == contadores.cend() ? 0 : this->*(it.value());
}

// These records depend directly on the 0001, so they can be created in any sequence: the write
// order is set by WriteRegistro0001, not by the calls here. Fetch the records again after
// LimpaRegistros, since FRegistro0001 is replaced there.
TRegistro0015* TBloco_0::Registro0015New() { return FRegistro0001->Registro0015().New(); }
TRegistro0150* TBloco_0::Registro0150New() { return FRegistro0001->Registro0150().New(); }
TRegistro0190* TBloco_0::Registro0190New() { return FRegistro0001->Registro0190().New(); }
TRegistro0200* TBloco_0::Registro0200New() { return FRegistro0001->Registro0200().New(); }
TRegistro0300* TBloco_0::Registro0300New() { return FRegistro0001->Registro0300().New(); }
TRegistro0400* TBloco_0::Registro0400New() { return FRegistro0001->Registro0400().New(); }
TRegistro0450* TBloco_0::Registro0450New() { return FRegistro0001->Registro0450().New(); }
TRegistro0460* TBloco_0::Registro0460New() { return FRegistro0001->Registro0460().New(); }
TRegistro0500* TBloco_0::Registro0500New() { return FRegistro0001->Registro0500().New(); }
TRegistro0600* TBloco_0::Registro0600New() { return FRegistro0001->Registro0600().New(); }

namespace {
// Being noreturn, it guarantees that the callers never reach Ultimo() on an empty list.
[[noreturn]] void SemPai(const char* filho, const char* pai)
{
    throw EVorqSPEDFiscalException(MensagemSemPai(filho, pai));
}
} // namespace

// The new record goes under the most recently created 0150, so the children of a participant must
// be added before the next participant is created. After creating participants A and B, a 0175
// belongs to B. The 0205, 0206, 0210 and 0220 follow the same rule under the last 0200.
TRegistro0175* TBloco_0::Registro0175New()
{
    auto& l = FRegistro0001->Registro0150();
    if (l.Vazia())
        SemPai("0175", "0150");
    return l.Ultimo()->Registro0175().New();
}

TRegistro0205* TBloco_0::Registro0205New()
{
    auto& l = FRegistro0001->Registro0200();
    if (l.Vazia())
        SemPai("0205", "0200");
    return l.Ultimo()->Registro0205().New();
}

TRegistro0206* TBloco_0::Registro0206New()
{
    auto& l = FRegistro0001->Registro0200();
    if (l.Vazia())
        SemPai("0206", "0200");
    return l.Ultimo()->Registro0206().New();
}

TRegistro0210* TBloco_0::Registro0210New()
{
    auto& l = FRegistro0001->Registro0200();
    if (l.Vazia())
        SemPai("0210", "0200");
    return l.Ultimo()->Registro0210().New();
}

TRegistro0220* TBloco_0::Registro0220New()
{
    auto& l = FRegistro0001->Registro0200();
    if (l.Vazia())
        SemPai("0220", "0200");
    return l.Ultimo()->Registro0220().New();
}

// Nothing is appended here: the 0305 is a single record held by the last 0300, and the caller
// fills it in. WriteRegistro0300 later decides from its contents whether it is printed.
TRegistro0305* TBloco_0::Registro0305New()
{
    // Without a 0300 the list's own index check raises.
    return FRegistro0001->Registro0300().Ultimo()->Registro0305();
}

// ---- writing -------------------------------------------------------------------------------------

bool TBloco_0::AddLinha(QString ALinha, const TWriteRegistroEvent& OnWrite)
{
    if (OnWrite)
        OnWrite(ALinha);
    if (Add(ALinha, true) < 0)
        return false;
    ++FRegistro0990->QTD_LIN_0;
    return true;
}

// Lets a before or after handler contribute a line of its own: it receives an empty string, and
// whatever it leaves there is added. A handler that leaves it empty adds nothing.
void TBloco_0::AddEvento(const TWriteRegistroEvent& Evento)
{
    if (!Evento)
        return;
    QString linha;
    Evento(linha);
    if (!linha.isEmpty())
        Add(linha, true);
}

// The closing 0990 is not written here; it is a separate call, made once the line total is final.
void TBloco_0::WriteAbertura()
{
    WriteRegistro0000();
    WriteRegistro0001();
}

// The state is checked before the state registration, whose validity depends on it. The order of
// the LFill calls is the field order of the layout, so inserting or moving one shifts all the
// fields after it.
void TBloco_0::WriteRegistro0000()
{
    const TRegistro0000& r = *FRegistro0000;
    Check(CNPJEhValido(r.CNPJ), Erro("(0-0000) ENTIDADE: O CNPJ \"%s\" digitado é inválido!"), {r.CNPJ});
    Check(CPFEhValido(r.CPF), Erro("(0-0000) ENTIDADE: O CPF \"%s\" digitado é inválido!"), {r.CPF});
    Check(UFEhValida(r.UF), Erro("(0-0000) ENTIDADE: A UF \"%s\" digitada é inválido!"), {r.UF});
    Check(IEEhValidaParaUF(r.IE, r.UF), Erro("(0-0000) ENTIDADE: A inscrição estadual \"%s\" digitada é inválida!"),
          {r.IE});
    Check(CodMunEhValido(r.COD_MUN), Erro("(0-0000) ENTIDADE: O código do município \"%s\" digitado é inválido!"),
          {QString::number(r.COD_MUN)});
    AddLinha(LFill(QStringLiteral("0000")) + LFill(CodVerParaTexto(r.COD_VER)) + LFill(qint64(r.COD_FIN), 1) +
                 LFill(r.DT_INI) + LFill(r.DT_FIN) + LFill(r.NOME) + LFill(r.CNPJ) + LFill(r.CPF) + LFill(r.UF) +
                 LFill(r.IE) + LFill(qint64(r.COD_MUN), 7) + LFill(r.IM) + LFill(r.SUFRAMA) +
                 LFill(CodigoPerfil(r.IND_PERFIL)) + LFill(qint64(r.IND_ATIV), 1),
             {});
}

// The 0001 line skips AddLinha, which is why it is counted by hand at the end. Counting it after
// its children is harmless, since QTD_LIN_0 is read only by WriteRegistro0990.
void TBloco_0::WriteRegistro0001()
{
    Add(LFill(QStringLiteral("0001")) + LFill(qint64(FRegistro0001->IND_MOV)), true);
    // With any other indicator the tables are left out entirely, even when their lists hold
    // records. The sequence of calls is the sequence of the records in the file.
    if (FRegistro0001->IND_MOV == imComDados) {
        WriteRegistro0005();
        WriteRegistro0015();
        WriteRegistro0100();
        WriteRegistro0150();
        WriteRegistro0190();
        WriteRegistro0200();
        WriteRegistro0300();
        WriteRegistro0400();
        WriteRegistro0450();
        WriteRegistro0460();
        WriteRegistro0500();
        WriteRegistro0600();
    }
    ++FRegistro0990->QTD_LIN_0;
}

// A single record, not a list. Its postal code is checked against the state in the 0000, so that
// state must be filled in even though it is not printed here.
void TBloco_0::WriteRegistro0005()
{
    const TRegistro0005& r = *FRegistro0001->Registro0005();
    const QString& uf = FRegistro0000->UF;
    Check(CEPEhValidoParaUF(r.CEP, uf),
          Erro("(0-0005) COMPLEMENTO DA ENTIDADE \"%s\": O CEP \"%s\" digitada é inválido para a unidade de "
               "federação \"%s\"!"),
          {r.FANTASIA, r.CEP, uf});
    if (AddLinha(LFill(QStringLiteral("0005")) + LFill(r.FANTASIA) + LFill(r.CEP, 8) + LFill(r.ENDERECO) + LFill(r.NUM) +
                     LFill(r.COMPL) + LFill(r.BAIRRO) + LFill(r.FONE) + LFill(r.FAX) + LFill(r.EMAIL),
                 {}))
        ++FRegistro0005Count;
}

void TBloco_0::WriteRegistro0015()
{
    const auto& l = FRegistro0001->Registro0015();
    for (const TRegistro0015* r : l) {
        Check(UFEhValida(r->UF_ST), Erro("(0-0015) CONTRIBUINTE SUBSTITUTO: A UF \"%s\" digitada é inválido!"),
              {r->UF_ST});
        // The registration is checked against the state of the same record, not the state of the
        // company in the 0000.
        Check(IEEhValidaParaUF(r->IE_ST, r->UF_ST),
              Erro("(0-0015) CONTRIBUINTE SUBSTITUTO: A Inscrição Estadual \"%s\" digitada é inválida!"), {r->IE_ST});
        if (AddLinha(LFill(QStringLiteral("0015")) + LFill(r->UF_ST) + LFill(r->IE_ST), {}))
            ++FRegistro0015Count;
    }
}

// One accountant per file, hence no loop and no counter; ContagemRegistro answers for it with a
// fixed 1.
void TBloco_0::WriteRegistro0100()
{
    const TRegistro0100& r = *FRegistro0001->Registro0100();
    Check(CPFEhValido(r.CPF), Erro("(0-0100) CONTADOR: %s, o CPF \"%s\" digitado é inválido!"), {r.NOME, r.CPF});
    Check(CNPJEhValido(r.CNPJ), Erro("(0-0100) CONTADOR: %s, o CNPJ \"%s\" digitado é inválido!"), {r.NOME, r.CNPJ});
    Check(CodMunEhValido(r.COD_MUN), Erro("(0-0100) CONTADOR: %s, o código do município \"%s\" digitado é inválido!"),
          {r.NOME, QString::number(r.COD_MUN)});
    Check(!r.NOME.isEmpty(), Erro("(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!"));
    AddLinha(LFill(QStringLiteral("0100")) + LFill(r.NOME) + LFill(r.CPF) + LFill(r.CRC) + LFill(r.CNPJ) +
                 LFill(r.CEP, 8) + LFill(r.ENDERECO) + LFill(r.NUM) + LFill(r.COMPL) + LFill(r.BAIRRO) +
                 LFill(r.FONE) + LFill(r.FAX) + LFill(r.EMAIL) + LFill(qint64(r.COD_MUN), 7),
             {});
}

void TBloco_0::WriteRegistro0150()
{
    const auto& l = FRegistro0001->Registro0150();
    for (const TRegistro0150* r : l) {
        // Serves only to identify the participant in the messages below; the two documents are
        // still printed as separate fields.
        const QString documento = r->CNPJ + r->CPF;
        // The documents are checked only when given, so a participant without CNPJ or CPF, such as
        // a foreign one, gets past these two checks.
        if (!r->CNPJ.isEmpty())
            Check(CNPJEhValido(r->CNPJ), Erro("(0-0150) %s-%s, o CNPJ \"%s\" digitado é inválido!"),
                  {r->COD_PART, r->NOME, r->CNPJ});
        if (!r->CPF.isEmpty())
            Check(CPFEhValido(r->CPF), Erro("(0-0150) %s-%s, o CPF \"%s\" digitado é inválido!"),
                  {r->COD_PART, r->NOME, r->CPF});
        // The name as the field carries it: one of separators and line breaks alone is blank there.
        const QString nome = LFill(r->NOME);
        // LFill puts the delimiter before the content, so it is cut off before looking for text.
        // With a one-character delimiter, "|Ana" leaves "Ana" and passes, while "| " leaves
        // nothing after trimming and fails.
        Check(!nome.mid(Delimitador.size()).trimmed().isEmpty(),
              Erro("(0-0150) O nome do participante de código \"%s\" com CPF/CNPJ %s é obrigatório!"),
              {r->COD_PART, documento});
        Check(!r->ENDERECO.isEmpty(),
              Erro("(0-150) O Endereço do participante \"%s - %s - CPF/CNPJ %s\" é obrigatório!"),
              {r->COD_PART, r->NOME, documento});
        // For a foreign participant an empty field takes the place of the municipality code, so
        // the fields after it keep their positions.
        const QString municipio =
            ParticipanteNacional(r->COD_PAIS) ? LFill(qint64(r->COD_MUN), 7) : LFill(QString(), 0, true);
        if (AddLinha(LFill(QStringLiteral("0150")) + LFill(r->COD_PART) + nome + LFill(r->COD_PAIS) +
                         LFill(r->CNPJ) + LFill(r->CPF) + LFill(r->IE) + municipio + LFill(r->SUFRAMA) +
                         LFill(r->ENDERECO) + LFill(r->NUM) + LFill(r->COMPL) + LFill(r->BAIRRO),
                     {}))
            ++FRegistro0150Count;
        // The changes of a participant must follow its own line, before the next 0150, because
        // their position is all that ties them to it.
        WriteRegistro0175(*r);
    }
}

void TBloco_0::WriteRegistro0175(const TRegistro0150& R0150)
{
    const auto& l = R0150.Registro0175();
    for (const TRegistro0175* r : l) {
        // Both ends of the period are accepted: for January 2017, 01/01/2017 and 31/01/2017 pass
        // and 01/02/2017 does not. The limits are the block's dates, so the period has to be set
        // before writing.
        Check(r->DT_ALT >= DT_INI && r->DT_ALT <= DT_FIN,
              Erro("(0-0175) ALTERAÇÃO NO CADASTRO DE CLIENTES/FORNECEDORES: A data da alteração deve estar no "
                   "intervalo de: %s a %s!"),
              {DataCurta(DT_INI), DataCurta(DT_FIN)});
        if (AddLinha(LFill(QStringLiteral("0175")) + LFill(r->DT_ALT) + LFill(r->NR_CAMPO, 2) + LFill(r->CONT_ANT), {}))
            ++FRegistro0175Count;
    }
}

void TBloco_0::WriteRegistro0190()
{
    const auto& l = FRegistro0001->Registro0190();
    for (const TRegistro0190* r : l)
        if (AddLinha(LFill(QStringLiteral("0190")) + LFill(r->UNID) + LFill(r->DESCR), {}))
            ++FRegistro0190Count;
}

void TBloco_0::WriteRegistro0200()
{
    const auto& l = FRegistro0001->Registro0200();
    // Runs once for the whole table, before the first item, and also when there are no items; the
    // matching after event closes the table in the same way.
    AddEvento(OnBeforeWriteRegistro0200);
    const bool cest = DT_INI.isValid() && DT_INI >= kDesdeCEST;
    for (TRegistro0200* r : l) {
        if (!r->COD_GEN.isEmpty()) {
            // The adjusted code is stored back in the record, so the check, the printed line and
            // any later reading of the item see the same value. This is why the loop takes
            // non-const records. An empty code is left empty and is not checked.
            r->COD_GEN = PreencheZerosEsquerda(r->COD_GEN, 2);
            Check(CodGenEhValido(r->COD_GEN), Erro("(0-0200) O código do gênero \"%s\" digitado é inválido! Produto %s %s"),
                  {r->COD_GEN, r->COD_BARRA, r->DESCR_ITEM});
        }
        // A rate that was not set reaches VLFill as a null QVariant, which keeps it distinct from
        // a rate of 0.
        QString linha = LFill(QStringLiteral("0200")) + LFill(r->COD_ITEM) + LFill(r->DESCR_ITEM) +
                        LFill(r->COD_BARRA) + LFill(r->COD_ANT_ITEM) + LFill(r->UNID_INV) +
                        LFill(CodigoTipoItem(r->TIPO_ITEM)) + LFill(r->COD_NCM) + LFill(r->EX_IPI) +
                        LFill(r->COD_GEN) + LFill(r->COD_LST) +
                        VLFill(r->ALIQ_ICMS ? QVariant(*r->ALIQ_ICMS) : QVariant(), 0, 2);
        // Earlier periods must have no field here at all, not an empty one, because an extra
        // delimiter would change the number of fields in the line. A period from December 2016
        // ends at the rate; January 2017 has the CEST after it.
        if (cest)
            linha += LFill(r->CEST);
        if (AddLinha(linha, OnWriteRegistro0200))
            ++FRegistro0200Count;
        // The children are written right after their item, in ascending record order. The 0210 is
        // skipped for periods before kDesde0210, even if the item has components.
        WriteRegistro0205(*r);
        WriteRegistro0206(*r);
        if (DT_INI.isValid() && DT_INI >= kDesde0210)
            WriteRegistro0210(*r);
        WriteRegistro0220(*r);
    }
    AddEvento(OnAfterWriteRegistro0200);
}

// DT_INI and DT_FIN are read from the record here: they are the validity of the earlier
// description or code, not the block's period.
void TBloco_0::WriteRegistro0205(const TRegistro0200& R0200)
{
    const auto& l = R0200.Registro0205();
    for (const TRegistro0205* r : l)
        if (AddLinha(LFill(QStringLiteral("0205")) + LFill(r->DESCR_ANT_ITEM) + LFill(r->DT_INI) + LFill(r->DT_FIN) +
                         LFill(r->COD_ANT_ITEM),
                     {}))
            ++FRegistro0205Count;
}

// Called once per item, so the before and after handlers run for every 0200, including items that
// have no 0206.
void TBloco_0::WriteRegistro0206(const TRegistro0200& R0200)
{
    const auto& l = R0200.Registro0206();
    AddEvento(OnBeforeWriteRegistro0206);
    for (const TRegistro0206* r : l)
        if (AddLinha(LFill(QStringLiteral("0206")) + LFill(r->COD_COMB), OnWriteRegistro0206))
            ++FRegistro0206Count;
    AddEvento(OnAfterWriteRegistro0206);
}

void TBloco_0::WriteRegistro0210(const TRegistro0200& R0200)
{
    const auto& l = R0200.Registro0210();
    for (const TRegistro0210* r : l)
        if (AddLinha(LFill(QStringLiteral("0210")) + LFill(r->COD_ITEM_COMP) + DFill(r->QTD_COMP, 6) +
                         DFill(r->PERDA, 4),
                     {}))
            ++FRegistro0210Count;
}

void TBloco_0::WriteRegistro0220(const TRegistro0200& R0200)
{
    const auto& l = R0200.Registro0220();
    for (const TRegistro0220* r : l)
        if (AddLinha(LFill(QStringLiteral("0220")) + LFill(r->UNID_CONV) + DFill(r->FAT_CONV, 6), {}))
            ++FRegistro0220Count;
}

void TBloco_0::WriteRegistro0300()
{
    // An unset period is treated like an early one: nothing is written, with no message.
    if (!DT_INI.isValid() || DT_INI < kDesde0300)
        return;
    const auto& l = FRegistro0001->Registro0300();
    for (const TRegistro0300* r : l) {
        if (AddLinha(LFill(QStringLiteral("0300")) + LFill(r->COD_IND_BEM) + LFill(qint64(r->IDENT_MERC), 1) +
                         LFill(r->DESCR_ITEM) + LFill(r->COD_PRNC) + LFill(r->COD_CTA) + DFill(r->NR_PARC, 0),
                     {}))
            ++FRegistro0300Count;
        // Each 0300 has its 0305 object whether or not anybody filled it in, so the contents
        // decide: both COD_CCUS and FUNC must be present, and with either one empty no 0305 line
        // appears.
        const TRegistro0305& u = *r->Registro0305();
        if (!u.COD_CCUS.isEmpty() && !u.FUNC.isEmpty()) {
            if (AddLinha(LFill(QStringLiteral("0305")) + LFill(u.COD_CCUS) + LFill(u.FUNC) + DFill(u.VIDA_UTIL, 0), {}))
                ++FRegistro0305Count;
        }
    }
}

void TBloco_0::WriteRegistro0400()
{
    const auto& l = FRegistro0001->Registro0400();
    for (const TRegistro0400* r : l)
        if (AddLinha(LFill(QStringLiteral("0400")) + LFill(r->COD_NAT) + LFill(r->DESCR_NAT), {}))
            ++FRegistro0400Count;
}

void TBloco_0::WriteRegistro0450()
{
    const auto& l = FRegistro0001->Registro0450();
    for (const TRegistro0450* r : l)
        if (AddLinha(LFill(QStringLiteral("0450")) + LFill(r->COD_INF) + LFill(r->TXT), {}))
            ++FRegistro0450Count;
}

void TBloco_0::WriteRegistro0460()
{
    const auto& l = FRegistro0001->Registro0460();
    for (const TRegistro0460* r : l)
        if (AddLinha(LFill(QStringLiteral("0460")) + LFill(r->COD_OBS) + LFill(r->TXT), {}))
            ++FRegistro0460Count;
}

void TBloco_0::WriteRegistro0500()
{
    // Shares its start date with the 0300, so changing kDesde0300 moves both records. Returning
    // before the events means that the handlers do not run either for earlier periods.
    if (!DT_INI.isValid() || DT_INI < kDesde0300)
        return;
    const auto& l = FRegistro0001->Registro0500();
    AddEvento(OnBeforeWriteRegistro0500);
    for (const TRegistro0500* r : l) {
        Check(!r->COD_NAT_CC.isEmpty() && QStringLiteral("01,02,03,04,05,09,10,99").contains(r->COD_NAT_CC),
              Erro("(0-0500) O código da natureza da conta/grupo de contas \"%s\" digitado é inválido!"),
              {r->COD_NAT_CC});
        // Only the capital letters are accepted; a lowercase "s" fails the comparison.
        Check(r->IND_CTA == QLatin1String("S") || r->IND_CTA == QLatin1String("A"),
              Erro("(0-0500) O indicador \"%s\" do tipo de conta, deve ser informado  S ou A!"), {r->IND_CTA});
        if (AddLinha(LFill(QStringLiteral("0500")) + LFill(r->DT_ALT) + LFill(r->COD_NAT_CC, 2) +
                         LFill(r->IND_CTA, 1) + LFill(r->NIVEL) + LFill(r->COD_CTA) + LFill(r->NOME_CTA),
                     OnWriteRegistro0500))
            ++FRegistro0500Count;
    }
    AddEvento(OnAfterWriteRegistro0500);
}

// Unlike the 0500 it has no starting date, so the records and both events are handled for any
// period.
void TBloco_0::WriteRegistro0600()
{
    const auto& l = FRegistro0001->Registro0600();
    AddEvento(OnBeforeWriteRegistro0600);
    for (const TRegistro0600* r : l)
        if (AddLinha(LFill(QStringLiteral("0600")) + LFill(r->DT_ALT) + LFill(r->COD_CCUS) + LFill(r->CCUS),
                     OnWriteRegistro0600))
            ++FRegistro0600Count;
    AddEvento(OnAfterWriteRegistro0600);
}

void TBloco_0::WriteRegistro0990()
{
    AddEvento(OnBeforeWriteRegistro0990);
    // The closing line counts itself, so the total goes up before the text is built. With 0000,
    // 0001, 0005 and 0100 written, the total is 4 and the line says 5. Each call adds one more, so
    // call it once per generation.
    ++FRegistro0990->QTD_LIN_0;
    QString linha = LFill(QStringLiteral("0990")) + LFill(qint64(FRegistro0990->QTD_LIN_0));
    if (OnWriteRegistro0990)
        OnWriteRegistro0990(linha);
    // A closing line the handler empties is not in the file: the file's count leaves it out.
    F0990Escrito = Add(linha, true) >= 0;
    // Takes back the line counted in advance: in the case of 4 lines plus the closing one, the
    // total returns from 5 to 4. ContagemRegistro reports 0 for the 0990 through the same flag.
    if (!F0990Escrito)
        --FRegistro0990->QTD_LIN_0;
    AddEvento(OnAfterWriteRegistro0990);
}

// ---- events sub-component -------------------------------------------------------------------------

TEventsBloco_0::TEventsBloco_0(TVorqSPEDFiscal* AOwner) : TVorqComponent(AOwner), FOwner(AOwner) {}

// Generates a setter that stores the handler twice: in the component's own field and in the block,
// whose copy is the one the write methods call. The copy into the field has to come first, because
// the second assignment moves Value away.
#define ZEL_EVENTO_BLOCO_0(Nome)                                  \
    void TEventsBloco_0::Set##Nome(TWriteRegistroEvent Value)     \
    {                                                             \
        F##Nome = Value;                                          \
        FOwner->Bloco_0().Nome = std::move(Value);                \
    }

// Each name must exist as an F-prefixed field and a setter in TEventsBloco_0 and as a member of
// TBloco_0. The lines take no semicolon, since each expands to a complete function definition.
ZEL_EVENTO_BLOCO_0(OnBeforeWriteRegistro0200)
ZEL_EVENTO_BLOCO_0(OnBeforeWriteRegistro0206)
ZEL_EVENTO_BLOCO_0(OnBeforeWriteRegistro0500)
ZEL_EVENTO_BLOCO_0(OnBeforeWriteRegistro0600)
ZEL_EVENTO_BLOCO_0(OnBeforeWriteRegistro0990)
ZEL_EVENTO_BLOCO_0(OnWriteRegistro0200)
ZEL_EVENTO_BLOCO_0(OnWriteRegistro0206)
ZEL_EVENTO_BLOCO_0(OnWriteRegistro0500)
ZEL_EVENTO_BLOCO_0(OnWriteRegistro0600)
ZEL_EVENTO_BLOCO_0(OnWriteRegistro0990)
ZEL_EVENTO_BLOCO_0(OnAfterWriteRegistro0200)
ZEL_EVENTO_BLOCO_0(OnAfterWriteRegistro0206)
ZEL_EVENTO_BLOCO_0(OnAfterWriteRegistro0500)
ZEL_EVENTO_BLOCO_0(OnAfterWriteRegistro0600)
ZEL_EVENTO_BLOCO_0(OnAfterWriteRegistro0990)
#undef ZEL_EVENTO_BLOCO_0
