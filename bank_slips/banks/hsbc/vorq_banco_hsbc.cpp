#include "bank_slips/banks/hsbc/vorq_banco_hsbc.h"

#include "bank_slips/banks/hsbc/hsbc_tabelas.h"
#include "bank_slips/cnab/campos_cnab.h"
#include "bank_slips/cnab/inscricao_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "platform/text/texto.h"

using namespace zel::cnab;
using namespace zel::cnab::campos;

namespace vorq {

namespace {

const QString CR = QStringLiteral("\r");

QString Cents(double v, int tamanho) { return QStringLiteral("%1").arg(Centavos(Reais(v)), tamanho, 10, QLatin1Char('0')); }

// The portfolio kinds. The title's setter pads a numeric portfolio ("1" is kept as "001"), so
// the numbers are compared by value.
bool Portfolio(const QString& carteira, const char* sigla, int numero)
{
    const QString c = carteira.trimmed();
    return c == QLatin1String(sigla) || NumeroOu(c, -1) == numero;
}
bool EhCSB(const QString& carteira) { return Portfolio(carteira, "CSB", 1); }
bool EhCNR(const QString& carteira) { return Portfolio(carteira, "CNR", 2); }

QString NumeroDoTitulo(const TVorqTitulo& t) { return t.NumeroDocumento.trimmed(); }

// The file's inscription, set first: a number the validator refuses leaves the beneficiary as it was.
void DefinirDocumento(TVorqCedente& c, TVorqPessoa tipo, const QString& documento)
{
    const TVorqPessoa antes = c.TipoInscricao();
    c.setTipoInscricao(tipo);
    try {
        if (!documento.isEmpty())
            c.setCNPJCPF(documento);
    } catch (...) {
        c.setTipoInscricao(antes);
        throw;
    }
}

// ---- CNAB 400 remittance -------------------------------------------------------------------

struct Remessa {
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    qint64 sequencia = 0;
    QDate hoje;
    QString nossoNumero, ocorrencia, especie, abatimentoOuMulta, diasProtesto;
};

using CampoR = Campo<Remessa>;
const TVorqCedente& Ced(const Remessa& r) { return r.boleto->Cedente(); }
QString Agencia4(const Remessa& r) { return Digitos(Ced(r).Agencia()); }
QString ContaEDigito(const Remessa& r) { return Digitos(Ced(r).Conta()) + Ced(r).ContaDigito; }
QDate DataDesconto(const Remessa& r)
{
    const QDate d = r.titulo->DataDesconto;
    return d.isValid() && d >= QDate(2000, 1, 1) ? d : QDate();
}

const Registro<Remessa>& Header400()
{
    static const Registro<Remessa> r(
        "header de remessa", 400,
        {
            Const(X(1, 11, "identificação do arquivo"), QStringLiteral("01REMESSA01")),
            Const(X(12, 15, "serviço"), QStringLiteral("COBRANCA")),
            Const(X(27, 1, "zero"), QStringLiteral("0")),
            Por(Z(28, 4, "agência"), [](const Remessa& r) -> Valor { return Agencia4(r); }),
            Const(X(32, 2, "sub-conta"), QStringLiteral("55")),
            Por(Z(34, 4, "agência da conta"), [](const Remessa& r) -> Valor { return Agencia4(r); }),
            Por(Z(38, 7, "conta"), [](const Remessa& r) -> Valor { return ContaEDigito(r); }),
            Vazio(45, 2),
            Por(X(47, 30, "nome do cliente"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Const(X(77, 3, "número do banco"), QStringLiteral("399")),
            Const(X(80, 15, "nome do banco"), QStringLiteral("HSBC")),
            Por(D6(95, "data de gravação"), [](const Remessa& r) -> Valor { return r.hoje; }),
            Const(X(101, 5, "densidade"), QStringLiteral("01600")),
            Const(X(106, 3, "unidade de densidade"), QStringLiteral("BPI")),
            Vazio(109, 2),
            Const(X(111, 7, "sigla do layout"), QStringLiteral("LANCV08")),
            Vazio(118, 277),
            Const(X(395, 6, "número sequencial"), QStringLiteral("000001")),
        },
        true);
    return r;
}

const Registro<Remessa>& Transacao400()
{
    static const Registro<Remessa> r(
        "transação tipo 1", 400,
        {
            Const(X(1, 3, "tipo de registro e de inscrição"), QStringLiteral("102")),
            Por(Z(4, 14, "inscrição do beneficiário"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(Ced(r)); }),
            Const(X(18, 1, "zero"), QStringLiteral("0")),
            Por(Z(19, 4, "agência"), [](const Remessa& r) -> Valor { return Agencia4(r); }),
            Const(X(23, 2, "sub-conta"), QStringLiteral("55")),
            Por(Z(25, 4, "agência da conta"), [](const Remessa& r) -> Valor { return Agencia4(r); }),
            Por(Z(29, 7, "conta"), [](const Remessa& r) -> Valor { return ContaEDigito(r); }),
            Vazio(36, 2),
            Por(X(38, 25, "controle do participante"), [](const Remessa& r) -> Valor { return r.titulo->SeuNumero; }),
            Por(Z(63, 11, "nosso número"), [](const Remessa& r) -> Valor { return r.nossoNumero; }),
            Por(D6(74, "data do desconto"), [](const Remessa& r) -> Valor { return DataDesconto(r); }),
            Por(V(80, 11, "valor do desconto"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDesconto); }),
            Por(D6(91, "data do segundo desconto"), [](const Remessa& r) -> Valor { return DataDesconto(r); }),
            Por(V(97, 11, "valor do segundo desconto"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDesconto); }),
            Const(X(108, 1, "carteira"), QStringLiteral("1")),
            Por(Z(109, 2, "código de ocorrência"), [](const Remessa& r) -> Valor { return r.ocorrencia; }),
            Por(X(111, 10, "seu número"), [](const Remessa& r) -> Valor { return r.titulo->NumeroDocumento; }),
            Por(D6(121, "vencimento"), [](const Remessa& r) -> Valor { return r.titulo->Vencimento(); }),
            Por(V(127, 13, "valor do título"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDocumento); }),
            Const(X(140, 3, "banco cobrador"), QStringLiteral("399")),
            Const(X(143, 5, "agência depositária"), QStringLiteral("00000")),
            Por(X(148, 2, "espécie"), [](const Remessa& r) -> Valor { return r.especie; }),
            Const(X(150, 1, "aceite"), QStringLiteral("N")),
            Por(D6(151, "data de emissão"), [](const Remessa& r) -> Valor { return r.titulo->DataDocumento; }),
            Por(Z(157, 2, "primeira instrução"), [](const Remessa& r) -> Valor { return r.titulo->Instrucao1.trimmed(); }),
            Por(Z(159, 2, "segunda instrução"), [](const Remessa& r) -> Valor { return r.titulo->Instrucao2.trimmed(); }),
            Por(V(161, 13, "juros de mora"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorMoraJuros); }),
            Por(D6(174, "data do terceiro desconto"), [](const Remessa& r) -> Valor { return DataDesconto(r); }),
            Por(V(180, 13, "valor do desconto"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDesconto); }),
            Por(V(193, 13, "valor do IOF"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorIOF); }),
            Por(X(206, 13, "abatimento ou multa"), [](const Remessa& r) -> Valor { return r.abatimentoOuMulta; }),
            Por(X(219, 2, "tipo de inscrição do pagador"),
                [](const Remessa& r) -> Valor {
                   const TVorqPessoa p = r.titulo->Sacado.Pessoa;
                   return QString::fromLatin1(p == pFisica ? "01" : p == pJuridica ? "02" : "99");
                }),
            Por(Z(221, 14, "inscrição do pagador"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(*r.titulo); }),
            Por(X(235, 40, "nome do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.NomeSacado; }),
            Por(X(275, 38, "endereço do pagador"),
                [](const Remessa& r) -> Valor {
                   const TVorqSacado& s = r.titulo->Sacado;
                   return s.Logradouro + s.Numero + s.Complemento;
                }),
            Vazio(313, 2),
            Por(X(315, 12, "bairro do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Bairro; }),
            Por(Z(327, 5, "CEP"), [](const Remessa& r) -> Valor { return Digitos(r.titulo->Sacado.CEP).left(5); }),
            Por(Z(332, 3, "sufixo do CEP"), [](const Remessa& r) -> Valor { return Digitos(r.titulo->Sacado.CEP).mid(5, 3); }),
            Por(X(335, 15, "cidade do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Cidade; }),
            Por(X(350, 2, "UF do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.UF; }),
            Por(X(352, 39, "sacador/avalista"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Avalista(); }),
            Por(X(391, 1, "tipo de bloqueto"),
                [](const Remessa& r) -> Valor { return Ced(r).ResponEmissao != tbCliEmite ? QStringLiteral("S") : QString(); }),
            Por(X(392, 2, "prazo de protesto"), [](const Remessa& r) -> Valor { return r.diasProtesto; }),
            Const(X(394, 1, "moeda"), QStringLiteral("9")),
            Sequencial400(),
        },
        true);
    return r;
}

const Registro<Remessa>& Trailer400()
{
    static const Registro<Remessa> r = TrailerPadrao400<Remessa>(Sequencial400());
    return r;
}

QString CodigoOcorrencia(TVorqTipoOcorrencia Tipo)
{
    switch (Tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

QString Especie(const QString& especieDoc)
{
    const QString e = especieDoc.trimmed();
    static const std::pair<const char*, const char*> tabela[] = {
        {"DP", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "10"}, {"SD", "08"}, {"CE", "09"}, {"PD", "98"},
    };
    for (const auto& [especie, codigo] : tabela)
        if (e == QLatin1String(especie))
            return QLatin1String(codigo);
    return e;
}

// Positions 206-218: the rebate of a rebate instruction, or the fine the first instruction asks for.
QString AbatimentoOuMulta(const TVorqTitulo& t, const QString& ocorrencia)
{
    if ((ocorrencia == QLatin1String("04") || ocorrencia == QLatin1String("05")) && t.ValorAbatimento > 0)
        return Cents(t.ValorAbatimento, 13);
    const double m = t.PercentualMulta;
    if (m > 0) {
        const QString i = t.Instrucao1.trimmed();
        const QString percentual = Cents(m, 4);
        const QString multa = QStringLiteral("%1").arg(CentavosMulta(t), 10, 10, QLatin1Char('0'));
        qint64 dias = 0;
        if (t.DataMoraJuros.isValid() && t.Vencimento().isValid())
            dias = qAbs(t.Vencimento().daysTo(t.DataMoraJuros));
        if (dias > 999)
            throw EVorqBoleto(QStringLiteral("Título %1: prazo da multa acima de 999 dias.").arg(NumeroDoTitulo(t)));
        const QString dias3 = QStringLiteral("%1").arg(dias, 3, 10, QLatin1Char('0'));
        if (i == QLatin1String("15") || i == QLatin1String("16")) {
            // the day the slip says the fine starts
            const QDate inicio = t.DataInicioMulta();
            const QString data = inicio.isValid() ? inicio.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000");
            return data + percentual + QStringLiteral("   ");
        }
        if (i == QLatin1String("22"))
            return multa + dias3;
        if (i == QLatin1String("24"))
            return multa + QStringLiteral("000");
        if (i == QLatin1String("73") || i == QLatin1String("74"))
            return QStringLiteral("      ") + percentual + dias3;
    }
    return QString(13, QLatin1Char('0'));
}

// ---- returns -------------------------------------------------------------------------------

struct Retorno {
    TVorqBancoHSBC* banco = nullptr;
    TVorqTitulo* titulo = nullptr;
};

// Fields of a CNAB 400 detail; those that depend on the collection kind are read and checked
// here and applied by the reader.
const RegistroLido<Retorno>& Detalhe400()
{
    static const RegistroLido<Retorno> r(
        "detalhe de retorno", 400,
        {
            Lido(X(38, 25, "controle do participante")),         // 0
            Lido(X(63, 13, "nosso número CNR")),                  // 1
            Lido(X(83, 6, "data do crédito CNR")),                // 2
            Para(X(108, 1, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Lido(X(109, 2, "ocorrência")),                        // 4
            Para(D6(111, "data da ocorrência"), [](Retorno& r, const Valor& v) { r.titulo->DataOcorrencia = Data(v); }),
            Para(X(117, 10, "seu número"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Lido(X(127, 11, "nosso número")),                     // 7
            Para(D6(147, "vencimento"), [](Retorno& r, const Valor& v) { r.titulo->setVencimento(Data(v)); }),
            Para(V(153, 13, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(V(176, 13, "tarifa"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(254, 13, "valor recebido"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            Para(V(267, 13, "juros de mora"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Lido(X(295, 1, "motivo do protesto")),                // 15
            Lido(X(319, 10, "motivos")),                          // 16
        });
    return r;
}

// A two-character code read as a number: two blanks are "00"; anything else must be digits.
int CodigoDoisDigitos(const QString& texto, int linha, int posicao, const char* campo)
{
    if (texto == QLatin1String("  "))
        return 0;
    if (!SoDigitos(texto))
        throw ErroCnab(QStringLiteral("Linha %1, campo %2 (posições %3 a %4): \"%5\" não é numérico.")
                           .arg(linha)
                           .arg(QString::fromUtf8(campo))
                           .arg(posicao)
                           .arg(posicao + 1)
                           .arg(texto));
    return texto.toInt();
}

void AdicionarMotivo(TVorqBancoHSBC& banco, TVorqTitulo& t, const QString& codigo, int numero)
{
    t.MotivoRejeicaoComando.append(codigo);
    t.DescricaoMotivoRejeicaoComando.append(banco.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, numero));
}

const RegistroLido<Retorno>& SegmentoT()
{
    static const RegistroLido<Retorno> r(
        "segmento T", 240,
        {
            Para(N(16, 2, "código de movimento"),
                 [](Retorno& r, const Valor& v) { r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v))); }),
            Lido(X(38, 13, "nosso número")),                                      // 1
            Lido(X(58, 1, "carteira")),                                           // 2
            Lido(X(59, 15, "seu número")),                                        // 3
            Para(D8(74, "vencimento"), [](Retorno& r, const Valor& v) { r.titulo->setVencimento(Data(v)); }),
            Para(V(82, 15, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Lido(X(97, 3, "banco recebedor")),                                    // 6
            Para(X(100, 5, "agência recebedora"), [](Retorno& r, const Valor& v) { r.titulo->Liquidacao.Agencia = Texto(v); }),
            Para(V(199, 15, "tarifa"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(X(214, 10, "motivos"), [](Retorno& r, const Valor& v) { r.titulo->CodigoLiquidacao = Texto(v); }),
        });
    return r;
}

const RegistroLido<Retorno>& SegmentoU()
{
    static const RegistroLido<Retorno> r(
        "segmento U", 240,
        {
            Para(V(18, 15, "juros"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(33, 15, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(48, 15, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(63, 15, "IOF"), [](Retorno& r, const Valor& v) { r.titulo->ValorIOF = EmReais(v); }),
            Para(V(78, 15, "valor pago"), [](Retorno& r, const Valor& v) { r.titulo->ValorPago = EmReais(v); }),
            Para(V(93, 15, "valor líquido"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            Para(V(108, 15, "outras despesas"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrasDespesas = EmReais(v); }),
            Para(V(123, 15, "outros créditos"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrosCreditos = EmReais(v); }),
            Para(D8(138, "data da ocorrência"),
                 [](Retorno& r, const Valor& v) {
                     if (Data(v).isValid())
                         r.titulo->DataOcorrencia = Data(v);
                 }),
            Para(D8(146, "data do crédito"),
                 [](Retorno& r, const Valor& v) {
                     if (Data(v).isValid())
                         r.titulo->DataCredito = Data(v);
                 }),
        });
    return r;
}

} // namespace

TVorqBancoHSBC::TVorqBancoHSBC(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 399;
    FDigito = 9;
    FNome = QStringLiteral("HSBC");
    FTamanhoMaximoNossoNum = 13;
    FTamanhoAgencia = 4;
    FTamanhoConta = 5;
    FTamanhoCarteira = 3;
}

int TVorqBancoHSBC::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString&, const QString&)
{
    if (Carteira.trimmed().isEmpty())
        throw EVorqBoleto(QStringLiteral("Banco HSBC requer que a carteira seja informada antes do Nosso Número."));
    // The registered collection, named as such, numbers titles with five digits. The size is the
    // title's own: an unregistered title sized later still takes its thirteen. A numeric portfolio
    // stored padded ("001", also as a return file gives it) keeps the full size, which the
    // registered numbers of a return (eleven digits) need.
    const QString c = Carteira.trimmed();
    return c == QLatin1String("CSB") || c == QLatin1String("1") ? 5 : FTamanhoMaximoNossoNum;
}

QString TVorqBancoHSBC::CalcularDataJuliana(const QDate& Data)
{
    if (!Data.isValid())
        return QStringLiteral("0000");
    return QStringLiteral("%1").arg(Data.dayOfYear(), 3, 10, QLatin1Char('0')) + QString::number(Data.year() % 10);
}

QString TVorqBancoHSBC::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    auto dv = [this](const QString& x) {
        FModulo.CalculoPadrao();
        FModulo.Documento = x;
        FModulo.Calcular();
        return QString::number(FModulo.DigitoFinal());
    };
    const QString n = ZerosEsquerda(ATitulo.NossoNumero(), 13, "nosso número");
    const QString d1 = dv(n);
    const QString codigo = Boleto().Cedente().CodigoCedente.trimmed();
    bool ok = false;
    const qint64 cedente = codigo.toLongLong(&ok);
    if (!ok || cedente < 0 || codigo.size() > 15)
        throw EVorqBoleto(QStringLiteral("'%1' não é um valor inteiro válido").arg(codigo));
    const QDate venc = ATitulo.Vencimento();
    const qint64 data = venc.isValid() ? venc.toString(QStringLiteral("ddMMyy")).toLongLong() : 0;
    // At most 16 digits: well inside 64 bits.
    const qint64 soma = (n + d1 + QLatin1Char('4')).toLongLong() + cedente + data;
    return d1 + QLatin1Char('4') + dv(QString::number(soma));
}

QString TVorqBancoHSBC::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    if (!EhCSB(ATitulo.Carteira()))
        return ATitulo.NossoNumero() + QLatin1Char('-') + CalcularDigitoVerificador(ATitulo);
    const QString nosso = ATitulo.NossoNumero();
    const QString t = nosso.size() > 5 ? ZerosEsquerda(nosso, 10, "nosso número")
                                       : ZerosEsquerda(Boleto().Cedente().Convenio.trimmed(), 5, "convênio") + nosso;
    FModulo.CalculoPadrao();
    FModulo.MultFim() = 7;
    FModulo.Documento = t;
    FModulo.Calcular();
    return t.right(10) + QString::number(FModulo.DigitoFinal());
}

QString TVorqBancoHSBC::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    return EhCSB(ATitulo.Carteira()) ? c.Agencia() + QLatin1Char('-') + c.CodigoCedente : c.CodigoCedente;
}

QString TVorqBancoHSBC::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    const bool csb = EhCSB(ATitulo.Carteira());
    if (!csb && !EhCNR(ATitulo.Carteira()))
        throw EVorqBoleto(QStringLiteral("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\""));
    const qint64 cents = CentavosCodigoBarras(ATitulo);
    QString r = FatorVencimento(ATitulo.Vencimento()) + QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0'));
    if (csb)
        r += ZerosEsquerda(MontarCampoNossoNumero(ATitulo), 11, "nosso número") +
             ZerosEsquerda(Digitos(c.Agencia()), 4, "agência") + ZerosEsquerda(Digitos(c.Conta()), 5, "conta") +
             ZerosEsquerda(Digitos(c.ContaDigito), 2, "dígito da conta") + QStringLiteral("001");
    else
        r += ZerosEsquerda(c.CodigoCedente.trimmed(), 7, "código do cedente") +
             ZerosEsquerda(ATitulo.NossoNumero(), 13, "nosso número") +
             CalcularDataJuliana(ATitulo.Vencimento()) + QLatin1Char('2');
    const QString b = QStringLiteral("3999") + r;
    // A code with letters or of another width cannot be paid: no slip rather than a wrong one.
    if (b.size() != 43 || !SoDigitos(b))
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: código do cedente, "
                                         "nosso número ou conta fora do formato do banco %2.")
                              .arg(NumeroDoTitulo(ATitulo), FNome));
    return b.left(4) + DigitoCodigoBarras(b) + r;
}

QString TVorqBancoHSBC::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return hsbc::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBancoHSBC::CodOcorrenciaToTipo(int CodOcorrencia) { return hsbc::CodOcorrenciaToTipo(CodOcorrencia); }

QString TVorqBancoHSBC::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) { return hsbc::TipoOCorrenciaToCod(TipoOcorrencia); }

QString TVorqBancoHSBC::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return hsbc::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

// ---- CNAB 400 remittance -------------------------------------------------------------------

void TVorqBancoHSBC::GerarRegistroHeader400(int, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.hoje = QDate::currentDate();
    ARemessa.append(Header400().Escrever(r));
}

void TVorqBancoHSBC::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    // Only the registered collection is sent to the bank; an unregistered title's number with
    // its three check characters does not fit the record's eleven positions.
    if (!EhCSB(ATitulo.Carteira()))
        throw EVorqBoleto(QStringLiteral("Título %1: somente títulos da carteira CSB (cobrança registrada) vão no arquivo de "
                                         "remessa do HSBC.")
                              .arg(NumeroDoTitulo(ATitulo)));
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    r.nossoNumero = Digitos(MontarCampoNossoNumero(ATitulo));
    r.ocorrencia = CodigoOcorrencia(ATitulo.OcorrenciaOriginal.Tipo);
    r.especie = Especie(ATitulo.EspecieDoc);
    r.abatimentoOuMulta = AbatimentoOuMulta(ATitulo, r.ocorrencia);
    if (ATitulo.DataProtesto().isValid()) {
        const qint64 dias = ATitulo.Vencimento().isValid() ? ATitulo.Vencimento().daysTo(ATitulo.DataProtesto()) : -1;
        if (dias < 0 || dias > 99)
            throw EVorqBoleto(QStringLiteral("Título %1: o HSBC aceita de 0 a 99 dias para protesto (informado: %2).")
                                  .arg(NumeroDoTitulo(ATitulo))
                                  .arg(dias));
        r.diasProtesto = QStringLiteral("%1").arg(dias, 2, 10, QLatin1Char('0'));
    }
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Transacao400().Escrever(r));
}

void TVorqBancoHSBC::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer400().Escrever(r));
}

// ---- returns -------------------------------------------------------------------------------

void TVorqBancoHSBC::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& l1 = ARetorno.value(0);
    if (NumeroOu(LerTexto(l1, 1, 77, 3, "número do banco"), -1) != 399)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const bool cnr = LerTexto(l1, 1, 12, 15, "serviço").trimmed() == QLatin1String("COBRANCA CNR");
    const QString nome = LerTexto(l1, 1, 47, 30, "nome do cliente").trimmed();
    const QString codigo = LerTexto(l1, 1, 109, 11, "código do cedente");
    const QString agencia = LerTexto(l1, 1, 28, 4, "agência").trimmed();
    const QString conta = LerTexto(l1, 1, 38, 5, "conta").trimmed();
    const QString digitoConta = LerTexto(l1, 1, 43, 2, "dígito da conta");
    const int numeroArquivo = int(NumeroOu(LerTexto(l1, 1, 389, 5, "número do arquivo"), 0));
    const QDate dataArquivo = Data(LerCampo(l1, 1, D6(95, "data de gravação")));
    const QDate dataCredito = cnr ? QDate() : Data(LerCampo(l1, 1, D6(120, "data do crédito")));

    const QString& l2 = ARetorno.value(1);
    const QString tipoInscricao = LerTexto(l2, 2, 2, 2, "tipo de inscrição");
    TVorqCedente& c = b.Cedente();
    const bool cpf = tipoInscricao == QLatin1String("11");
    const QString documento = cpf || tipoInscricao == QLatin1String("14")
                                  ? InscricaoDoRetorno(LerTexto(l2, 2, 4, 14, "inscrição"), cpf ? pFisica : pJuridica, c.CNPJCPF())
                                  : QString();
    if (!b.LeCedenteRetorno) {
        if (!documento.isEmpty() && documento != InscricaoSemMarcas(c.CNPJCPF()))
            throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        const QString nosso = Digitos(c.CodigoCedente);
        if (NumeroOu(codigo, -1) != (nosso.isEmpty() ? 0 : NumeroOu(nosso, -1)))
            throw EVorqBoleto(QStringLiteral("Cedente do arquivo inválido") + CR + CR + QStringLiteral("Informado = ") + nosso + CR +
                              QStringLiteral("Esperado = ") + codigo);
        if (agencia != Digitos(c.Agencia()))
            throw EVorqBoleto(QStringLiteral("Agencia do arquivo inválido") + CR + CR + QStringLiteral("Informado = ") +
                              Digitos(c.Agencia()) + CR + QStringLiteral("Esperado = ") + agencia);
        const qint64 contaArquivo = NumeroOu(conta, -1);
        const qint64 contaCedente = NumeroOu(c.Conta(), 0);
        if (contaArquivo != contaCedente)
            throw EVorqBoleto(QStringLiteral("Conta do arquivo inválido") + CR + CR + QStringLiteral("Informado = ") +
                              QString::number(contaCedente) + CR + QStringLiteral("Esperado = ") + QString::number(contaArquivo));
    }

    // Every detail is read and checked before anything changes.
    const auto& detalhe = Detalhe400();
    struct Lido400 {
        int indice;
        std::vector<Valor> valores;
        int ocorrencia;
        int motivos[5];
    };
    std::vector<Lido400> detalhes;
    for (int i = 1; i + 1 < ARetorno.size(); ++i) {
        const QString& l = ARetorno[i];
        if (!l.startsWith(QLatin1Char('1')))
            continue;
        Lido400 d{i, detalhe.Valores(l, i + 1), 0, {}};
        d.ocorrencia = CodigoDoisDigitos(Texto(d.valores[4]), i + 1, 109, "ocorrência");
        const QString motivos = Texto(d.valores[16]);
        for (int k = 0; k < 5; ++k)
            d.motivos[k] = CodigoDoisDigitos(motivos.mid(k * 2, 2), i + 1, 319 + k * 2, "motivo");
        detalhes.push_back(std::move(d));
    }

    // A file without the document (and the unregistered collection's) keeps ours.
    DefinirDocumento(c, cpf ? pFisica : pJuridica, cnr ? QString() : documento);
    c.Nome = nome;
    c.setAgencia(agencia);
    c.AgenciaDigito.clear();
    c.setConta(conta);
    c.ContaDigito = digitoConta;
    b.NumeroArquivo = numeroArquivo;
    b.DataArquivo = dataArquivo;
    if (!cnr)
        b.DataCreditoLanc = dataCredito;
    b.ListadeBoletos().Clear();

    for (const Lido400& d : detalhes) {
        const QString& l = ARetorno[d.indice];
        Retorno ctx{this, &b.CriarTituloNaLista()};
        detalhe.Aplicar(d.valores, ctx);
        TVorqTitulo& t = *ctx.titulo;
        t.SeuNumero = cnr ? l.mid(116, 6) : Texto(d.valores[0]);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(d.ocorrencia);
        t.ValorIOF = 0;
        t.ValorOutrosCreditos = 0;
        t.ValorOutrasDespesas = 0;
        t.setNossoNumero(Texto(d.valores[cnr ? 1 : 7]));
        if (cnr) {
            const QString credito = Texto(d.valores[2]);
            if (NumeroOu(credito, 0) != 0)
                t.DataCredito = Data(LerCampo(l, d.indice + 1, D6(83, "data do crédito")));
        }
        if (d.ocorrencia == 19) {
            const QString m = Texto(d.valores[15]);
            t.MotivoRejeicaoComando.append(m);
            t.DescricaoMotivoRejeicaoComando.append(m == QLatin1String("A") ? QStringLiteral("A - Aceito")
                                                                            : QStringLiteral("D - Desprezado"));
            continue;
        }
        static const int sempre[] = {2, 6, 9, 10, 15, 17};
        const bool semprePrimeiro = std::find(std::begin(sempre), std::end(sempre), d.ocorrencia) != std::end(sempre);
        for (int k = 0; k < 5; ++k) {
            const int m = d.motivos[k];
            if (m != 0 || (k == 0 && semprePrimeiro)) {
                AdicionarMotivo(*this, t, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), m);
            } else if (k == 0) {
                t.MotivoRejeicaoComando.append(QStringLiteral("00"));
                t.DescricaoMotivoRejeicaoComando.append(QStringLiteral("Sem Motivo"));
            }
        }
    }
}

void TVorqBancoHSBC::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& l1 = ARetorno.value(0);
    if (LerTexto(l1, 1, 1, 3, "número do banco") != QLatin1String("399"))
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QString agencia = LerTexto(l1, 1, 53, 5, "agência").trimmed();
    const QString conta = LerTexto(l1, 1, 59, 12, "conta").trimmed();
    const QString digitoConta = LerTexto(l1, 1, 71, 1, "dígito da conta");
    const QString nome = LerTexto(l1, 1, 73, 30, "nome da empresa").trimmed();
    const int numeroArquivo = int(NumeroOu(LerTexto(l1, 1, 158, 6, "número do arquivo"), 0));
    const QDate dataArquivo = Data(LerCampo(l1, 1, D8(144, "data de geração")));

    const QString& l2 = ARetorno.value(1);
    QDate dataCredito;
    if (NumeroOu(LerTexto(l2, 2, 200, 6, "data do crédito"), 0) != 0)
        dataCredito = Data(LerCampo(l2, 2, D8(200, "data do crédito")));
    TVorqCedente& c = b.Cedente();
    const TVorqPessoa tipoArquivo = LerTexto(l2, 2, 18, 1, "tipo de inscrição") == QLatin1String("1") ? pFisica : pJuridica;
    const QString documento =
        InscricaoDoRetorno(LerTexto(l2, 2, 19, 15, "inscrição").trimmed().right(14), tipoArquivo, c.CNPJCPF());

    if (!b.LeCedenteRetorno) {
        if (documento != InscricaoSemMarcas(c.CNPJCPF()))
            throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        if (agencia != Digitos(c.Agencia()) || conta + digitoConta != Digitos(c.CodigoCedente))
            throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }

    // Every segment is read and checked before anything changes.
    const auto& segT = SegmentoT();
    const auto& segU = SegmentoU();
    std::vector<std::pair<int, std::vector<Valor>>> segmentos;
    bool temT = false;
    for (int i = 1; i + 1 < ARetorno.size(); ++i) {
        const QString& l = ARetorno[i];
        if (l.size() < 14)
            continue;
        if (l.at(13) == QLatin1Char('T')) {
            auto valores = segT.Valores(l, i + 1);
            const QString motivos = Texto(valores.back());
            for (int k = 0; k < 5; ++k)
                if (motivos.mid(k * 2, 2).trimmed().size() > 0)
                    CodigoDoisDigitos(motivos.mid(k * 2, 2), i + 1, 214 + k * 2, "motivo");
            segmentos.emplace_back(i, std::move(valores));
            temT = true;
        } else if (l.at(13) == QLatin1Char('U') && temT) {
            segmentos.emplace_back(i, segU.Valores(l, i + 1));
        }
    }

    if (b.LeCedenteRetorno) {
        DefinirDocumento(c, tipoArquivo, documento);
        c.Nome = nome;
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = digitoConta;
        c.CodigoCedente = conta + digitoConta;
    }
    b.NumeroArquivo = numeroArquivo;
    b.DataArquivo = dataArquivo;
    if (dataCredito.isValid())
        b.DataCreditoLanc = dataCredito;
    b.ListadeBoletos().Clear();

    TVorqTitulo* atual = nullptr;
    for (const auto& [i, valores] : segmentos) {
        Retorno ctx{this, nullptr};
        if (ARetorno[i].at(13) == QLatin1Char('U')) {
            ctx.titulo = atual;
            segU.Aplicar(valores, ctx);
            continue;
        }
        ctx.titulo = atual = &b.CriarTituloNaLista();
        atual->setCarteira(Texto(valores[2]));
        segT.Aplicar(valores, ctx);
        atual->setNossoNumero(Texto(valores[1]));
        const QString seu = Texto(valores[3]);
        atual->SeuNumero = seu.trimmed();
        atual->NumeroDocumento = seu;
        if (NumeroOu(atual->SeuNumero, 0) == 0 && (atual->SeuNumero.isEmpty() || SoDigitos(atual->SeuNumero))) {
            atual->SeuNumero = atual->NossoNumero();
            atual->NumeroDocumento = atual->NossoNumero();
        }
        const qint64 banco = NumeroOu(Texto(valores[6]), -1);
        atual->Liquidacao.Banco = int(banco == 0 ? 399 : banco);
        atual->Liquidacao.Origem.clear();
        atual->Liquidacao.FormaPagto.clear();
        const QString motivos = Texto(valores.back());
        for (int k = 0; k < 5; ++k) {
            const QString m = motivos.mid(k * 2, 2);
            if (!m.trimmed().isEmpty())
                AdicionarMotivo(*this, *atual, m, m.toInt());
        }
    }
}

} // namespace vorq
