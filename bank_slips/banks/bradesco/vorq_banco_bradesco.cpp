#include "bank_slips/banks/bradesco/vorq_banco_bradesco.h"


#include "bank_slips/banks/bradesco/bradesco_tabelas.h"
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

// Leading digits as a number, 0 when there are none (the manual's "read as an integer").
qint64 ComoInteiro(const QString& t)
{
    bool ok = false;
    const qint64 n = t.trimmed().toLongLong(&ok);
    return ok && n >= 0 ? n : 0;
}

// ---- remittance ---------------------------------------------------------------------------

// What one record of the remittance is written from: the component and, for a detail, the
// title with the values this bank derives from it.
struct Remessa {
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    qint64 numeroRemessa = 0;
    qint64 sequencia = 0;
    QDate hoje;
    qint64 carteira = 0, agencia = 0, conta = 0;
    QString nossoNumero, digito, ocorrencia, instrucoes;
    QStringList mensagem;
};

using CampoR = Campo<Remessa>;

const Registro<Remessa>& Header400()
{
    static const Registro<Remessa> r(
        "header de remessa", 400,
        {
            Const(X(1, 11, "identificação do arquivo"), QStringLiteral("01REMESSA01")),
            Const(X(12, 15, "serviço"), QStringLiteral("COBRANCA")),
            Por(Z(27, 20, "código da empresa"), [](const Remessa& r) -> Valor { return r.boleto->Cedente().CodigoCedente; }),
            Por(X(47, 30, "nome da empresa"), [](const Remessa& r) -> Valor { return r.boleto->Cedente().Nome; }),
            Por(N(77, 3, "número do banco"), [](const Remessa& r) -> Valor { return qint64(r.boleto->Banco().Numero()); }),
            Const(X(80, 15, "nome do banco"), QStringLiteral("BRADESCO")),
            Por(D6(95, "data de gravação"), [](const Remessa& r) -> Valor { return r.hoje; }),
            Vazio(101, 8),
            Const(X(109, 2, "sistema"), QStringLiteral("MX")),
            Por(N(111, 7, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessa; }),
            Vazio(118, 277),
            Sequencial400(),
        },
        true);
    return r;
}

const Registro<Remessa>& Transacao400()
{
    static const Registro<Remessa> r(
        "transação tipo 1", 400,
        {
            Const(N(1, 1, "tipo de registro"), QStringLiteral("1")),
            Zerado(2, 19),
            Const(N(21, 1, "zero"), QStringLiteral("0")),
            Por(N(22, 3, "carteira"), [](const Remessa& r) -> Valor { return r.carteira; }),
            Por(N(25, 5, "agência"), [](const Remessa& r) -> Valor { return r.agencia; }),
            Por(N(30, 7, "conta"), [](const Remessa& r) -> Valor { return r.conta; }),
            Por(X(37, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return r.boleto->Cedente().ContaDigito; }),
            Por(X(38, 25, "controle do participante"), [](const Remessa& r) -> Valor { return r.titulo->SeuNumero; }),
            Zerado(63, 3),
            Por(N(66, 1, "campo de multa"),
                [](const Remessa& r) -> Valor { return qint64(r.titulo->PercentualMulta > 0 ? 2 : 0); }),
            Por(V(67, 4, "percentual de multa"),
                [](const Remessa& r) -> Valor { return Reais(r.titulo->PercentualMulta); }),
            Por(N(71, 11, "nosso número"), [](const Remessa& r) -> Valor { return r.nossoNumero; }),
            Por(X(82, 1, "dígito do nosso número"), [](const Remessa& r) -> Valor { return r.digito; }),
            Por(V(83, 10, "desconto por dia"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDescontoAntDia); }),
            Por(N(93, 1, "emissão do boleto"),
                [](const Remessa& r) -> Valor { return qint64(r.titulo->CarteiraEnvio == tceBanco ? 1 : 2); }),
            Vazio(94, 1),
            Vazio(95, 10),
            Vazio(105, 1),
            Const(N(106, 1, "rateio"), QStringLiteral("2")),
            Vazio(107, 2),
            Por(N(109, 2, "ocorrência"), [](const Remessa& r) -> Valor { return r.ocorrencia; }),
            Por(X(111, 10, "número do documento"), [](const Remessa& r) -> Valor { return r.titulo->NumeroDocumento; }),
            Por(D6(121, "vencimento"), [](const Remessa& r) -> Valor { return r.titulo->Vencimento(); }),
            Por(V(127, 13, "valor do título"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDocumento); }),
            Zerado(140, 8),
            Por(X(148, 2, "espécie do título"),
                [](const Remessa& r) -> Valor { return TVorqBancoBradesco::CodigoEspecie(r.titulo->EspecieDoc); }),
            Const(X(150, 1, "identificação"), QStringLiteral("N")),
            Por(D6(151, "data de emissão"), [](const Remessa& r) -> Valor { return r.titulo->DataDocumento; }),
            Por(N(157, 4, "instruções"), [](const Remessa& r) -> Valor { return r.instrucoes; }),
            Por(V(161, 13, "mora por dia"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorMoraJuros); }),
            Por(D6(174, "data limite do desconto"),
                [](const Remessa& r) -> Valor {
                   const QDate d = r.titulo->DataDesconto;
                   return d.isValid() && d >= QDate(2000, 1, 1) ? d : QDate();
                }),
            Por(V(180, 13, "valor do desconto"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDesconto); }),
            Por(V(193, 13, "valor do IOF"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorIOF); }),
            Por(V(206, 13, "valor do abatimento"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorAbatimento); }),
            Por(N(219, 2, "tipo de inscrição do pagador"),
                [](const Remessa& r) -> Valor {
                   const TVorqPessoa p = r.titulo->Sacado.Pessoa;
                   return qint64(p == pFisica ? 1 : p == pJuridica ? 2 : 99);
                }),
            Por(N(221, 14, "inscrição do pagador"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(*r.titulo); }),
            Por(X(235, 40, "nome do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.NomeSacado; }),
            Por(X(275, 40, "endereço do pagador"),
                [](const Remessa& r) -> Valor {
                   const TVorqSacado& s = r.titulo->Sacado;
                   return s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Bairro + QLatin1Char(' ') +
                          s.Cidade + QLatin1Char(' ') + s.UF;
                }),
            Vazio(315, 12),
            Por(X(327, 8, "CEP"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.CEP; }),
            Por(X(335, 60, "primeira mensagem"),
                [](const Remessa& r) -> Valor { return r.mensagem.isEmpty() ? QString() : r.mensagem.first(); }),
            Sequencial400(),
        },
        true);
    return r;
}

QString LinhaMensagem(const Remessa& r, int i) { return i < r.mensagem.size() ? r.mensagem.at(i) : QString(); }

const Registro<Remessa>& Mensagem400()
{
    static const Registro<Remessa> r(
        "mensagem tipo 2", 400,
        {
            Const(N(1, 1, "tipo de registro"), QStringLiteral("2")),
            Por(X(2, 80, "mensagem 1"), [](const Remessa& r) -> Valor { return LinhaMensagem(r, 1); }),
            Por(X(82, 80, "mensagem 2"), [](const Remessa& r) -> Valor { return LinhaMensagem(r, 2); }),
            Por(X(162, 80, "mensagem 3"), [](const Remessa& r) -> Valor { return LinhaMensagem(r, 3); }),
            Por(X(242, 80, "mensagem 4"), [](const Remessa& r) -> Valor { return LinhaMensagem(r, 4); }),
            Vazio(322, 45),
            Por(N(367, 3, "carteira"), [](const Remessa& r) -> Valor { return r.carteira; }),
            Por(N(370, 5, "agência"), [](const Remessa& r) -> Valor { return r.agencia; }),
            Por(N(375, 7, "conta"), [](const Remessa& r) -> Valor { return r.conta; }),
            Por(X(382, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return r.boleto->Cedente().ContaDigito; }),
            Por(N(383, 11, "nosso número"), [](const Remessa& r) -> Valor { return r.nossoNumero; }),
            Por(X(394, 1, "dígito do nosso número"), [](const Remessa& r) -> Valor { return r.digito; }),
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

// ---- returns ------------------------------------------------------------------------------

struct Retorno {
    TVorqBancoBradesco* banco = nullptr;
    TVorqTitulo* titulo = nullptr;
};

const RegistroLido<Retorno>& Detalhe400()
{
    static const RegistroLido<Retorno> r(
        "detalhe de retorno", 400,
        {
            Para(X(22, 3, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(X(38, 25, "controle do participante"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            Para(N(71, 11, "nosso número"),
                 [](Retorno& r, const Valor& v) {
                     r.titulo->setNossoNumero(QStringLiteral("%1").arg(Inteiro(v), 11, 10, QLatin1Char('0')));
                 }),
            Para(N(109, 2, "ocorrência"),
                 [](Retorno& r, const Valor& v) {
                     r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v)));
                 }),
            Para(D6(111, "data da ocorrência"), [](Retorno& r, const Valor& v) { r.titulo->DataOcorrencia = Data(v); }),
            Para(X(117, 10, "número do documento"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Para(D6(147, "vencimento"),
                 [](Retorno& r, const Valor& v) {
                     if (Data(v).isValid())
                         r.titulo->setVencimento(Data(v));
                 }),
            Para(V(153, 13, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(V(176, 13, "despesas de cobrança"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(189, 13, "outras despesas"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrasDespesas = EmReais(v); }),
            Para(V(215, 13, "IOF"), [](Retorno& r, const Valor& v) { r.titulo->ValorIOF = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(254, 13, "valor pago"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            Para(V(267, 13, "juros de mora"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(280, 13, "outros créditos"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrosCreditos = EmReais(v); }),
            Lido(X(295, 1, "motivo do protesto")),
            Para(D6(296, "data do crédito"),
                 [](Retorno& r, const Valor& v) {
                     if (Data(v).isValid())
                         r.titulo->DataCredito = Data(v);
                 }),
            Lido(N(319, 2, "motivo 1")),
            Lido(N(321, 2, "motivo 2")),
            Lido(N(323, 2, "motivo 3")),
            Lido(N(325, 2, "motivo 4")),
            Lido(N(327, 2, "motivo 5")),
        });
    return r;
}

// Positions of the reason fields in the declaration above.
constexpr size_t IndiceMotivoProtesto = 16;
constexpr size_t IndiceMotivos = 18;

void AdicionarMotivo(TVorqBancoBradesco& banco, TVorqTitulo& t, int codigo)
{
    t.MotivoRejeicaoComando.append(QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')));
    t.DescricaoMotivoRejeicaoComando.append(banco.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, codigo));
}

const RegistroLido<Retorno>& SegmentoT()
{
    static const RegistroLido<Retorno> r(
        "segmento T", 240,
        {
            Para(N(16, 2, "código de movimento"),
                 [](Retorno& r, const Valor& v) {
                     r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v)));
                 }),
            Para(X(38, 11, "nosso número"), [](Retorno& r, const Valor& v) { r.titulo->setNossoNumero(Texto(v)); }),
            Para(X(58, 1, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(X(59, 15, "número do documento"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Para(D8(74, "vencimento"),
                 [](Retorno& r, const Valor& v) {
                     if (Data(v).isValid())
                         r.titulo->setVencimento(Data(v));
                 }),
            Para(V(82, 15, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(X(106, 25, "uso da empresa"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            Para(V(199, 15, "tarifa"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Lido(X(214, 10, "motivos")),
        });
    return r;
}

} // namespace

TVorqBancoBradesco::TVorqBancoBradesco(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 237;
    FDigito = 2;
    FNome = QStringLiteral("Bradesco");
    FTamanhoMaximoNossoNum = 11;
    FTamanhoAgencia = 4;
    FTamanhoConta = 7;
    FTamanhoCarteira = 2;
}

QString TVorqBancoBradesco::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    FModulo.CalculoPadrao();
    FModulo.MultiplicadorFinal = 7;
    FModulo.Documento = ATitulo.Carteira() + ATitulo.NossoNumero();
    FModulo.Calcular();
    const int r = FModulo.ModuloFinal();
    if (r == 1)
        return QStringLiteral("P");
    if (r == 0)
        return QStringLiteral("0");
    return QString::number(11 - r);
}

QString TVorqBancoBradesco::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return bradesco::TipoOcorrenciaToDescricao(TipoOcorrencia, Boleto().LayoutRemessa);
}

TVorqTipoOcorrencia TVorqBancoBradesco::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return bradesco::CodOcorrenciaToTipo(Boleto().LayoutRemessa, CodOcorrencia);
}

QString TVorqBancoBradesco::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return bradesco::TipoOCorrenciaToCod(TipoOcorrencia, Boleto().LayoutRemessa);
}

QString TVorqBancoBradesco::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return bradesco::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

TVorqTipoOcorrencia TVorqBancoBradesco::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    return bradesco::CodOcorrenciaToTipoRemessa(CodOcorrencia);
}

QString TVorqBancoBradesco::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return ATitulo.Carteira() + QLatin1Char('/') + ATitulo.NossoNumero() + QLatin1Char('-') +
           CalcularDigitoVerificador(ATitulo);
}

QString TVorqBancoBradesco::MontarCampoCodigoCedente(const TVorqTitulo&)
{
    return AgenciaContaComDigitos(Boleto().Cedente());
}

QString TVorqBancoBradesco::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    const qint64 cents = CentavosCodigoBarras(ATitulo);
    const QString semDigito = QString::number(FNumero) + QLatin1Char('9') + FatorVencimento(ATitulo.Vencimento()) +
                              QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0')) +
                              ZerosEsquerda(Digitos(c.Agencia()), FTamanhoAgencia, "agência") +
                              NoLugar(ATitulo.Carteira(), 2, "carteira") + NoLugar(ATitulo.NossoNumero(), 11, "nosso número") +
                              ZerosEsquerda(c.Conta(), 7, "conta") + QLatin1Char('0');
    // A portfolio or nosso número of another width, or an account with letters, would give a
    // code the banks refuse: better no slip than a slip nobody can pay.
    bool digitos = semDigito.size() == 43;
    for (QChar ch : semDigito)
        digitos = digitos && zel::texto::EhDigito(ch);
    if (!digitos)
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: carteira, nosso número "
                                         "ou conta fora do formato do banco %2.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), FNome));
    return semDigito.left(4) + DigitoCodigoBarras(semDigito) + semDigito.mid(4);
}

QString TVorqBancoBradesco::CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo)
{
    switch (Tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

QString TVorqBancoBradesco::CodigoEspecie(const QString& EspecieDoc)
{
    const QString e = EspecieDoc.trimmed();
    static const std::pair<const char*, const char*> tabela[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"},
    };
    for (const auto& [especie, codigo] : tabela)
        if (e == QLatin1String(especie))
            return QLatin1String(codigo);
    return e;
}

void TVorqBancoBradesco::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.numeroRemessa = NumeroRemessa;
    r.sequencia = ARemessa.size() + 1;
    r.hoje = QDate::currentDate();
    ARemessa.append(Header400().Escrever(r));
}

void TVorqBancoBradesco::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    const TVorqCedente& c = r.boleto->Cedente();
    r.carteira = ComoInteiro(ATitulo.Carteira());
    r.agencia = ComoInteiro(Digitos(c.Agencia()));
    r.conta = ComoInteiro(Digitos(c.Conta()));
    r.ocorrencia = CodigoOcorrenciaRemessa(ATitulo.OcorrenciaOriginal.Tipo);

    const QString nn = ZerosEsquerda(Digitos(ATitulo.NossoNumero()), 11, "nosso número");
    if (ATitulo.NossoNumero().isEmpty() || (c.ResponEmissao == tbBancoEmite && ComoInteiro(nn) == 0)) {
        r.nossoNumero = QString(11, QLatin1Char('0'));
        r.digito = QStringLiteral("0");
    } else {
        r.nossoNumero = ATitulo.NossoNumero();
        r.digito = CalcularDigitoVerificador(ATitulo);
    }

    // Positions 66-70 carry a percentage only: an amount written there would be read as percent.
    if (ATitulo.MultaValorFixo && ATitulo.PercentualMulta > 0)
        throw EVorqBoleto(QStringLiteral("Título %1: o Bradesco aceita multa apenas em percentual.")
                              .arg(ATitulo.NumeroDocumento.trimmed()));

    const QDate venc = ATitulo.Vencimento();
    const QDate protesto = ATitulo.DataProtesto();
    if (protesto.isValid() && protesto > venc) {
        const qint64 dias = venc.isValid() ? venc.daysTo(protesto) : 0;
        // Two digits in the layout: a longer term would be cut into another one.
        if (dias > 99)
            throw EVorqBoleto(QStringLiteral("Título %1: o Bradesco aceita no máximo 99 dias para protesto (informado: %2).")
                                  .arg(ATitulo.NumeroDocumento.trimmed())
                                  .arg(dias));
        r.instrucoes = QStringLiteral("06") + QStringLiteral("%1").arg(dias, 2, 10, QLatin1Char('0'));
    } else if (r.ocorrencia == QLatin1String("31")) {
        r.instrucoes = QStringLiteral("9999");
    } else {
        r.instrucoes = ZerosEsquerda(ATitulo.Instrucao1.trimmed(), 2, "instrução 1") +
                       ZerosEsquerda(ATitulo.Instrucao2.trimmed(), 2, "instrução 2");
    }

    const QString texto = ATitulo.Mensagem.join(QLatin1Char('\n'));
    r.mensagem = texto.isEmpty() ? QStringList() : LinhasDoTexto(texto);

    r.sequencia = ARemessa.size() + 1;
    const QString tipo1 = Transacao400().Escrever(r);
    QString tipo2;
    if (r.mensagem.size() > 1) {
        r.sequencia = ARemessa.size() + 2;
        tipo2 = Mensagem400().Escrever(r);
    }
    // Both lines or none.
    ARemessa.append(tipo1);
    if (!tipo2.isEmpty())
        ARemessa.append(tipo2);
}

void TVorqBancoBradesco::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer400().Escrever(r));
}

void TVorqBancoBradesco::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& header = ARetorno.value(0);
    if (LerTexto(header, 1, 77, 3, "número do banco") != TresDigitos(FNumero))
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QString codigoEmpresa = LerTexto(header, 1, 27, 20, "código da empresa").trimmed();
    const QString nomeEmpresa = LerTexto(header, 1, 47, 30, "nome da empresa").trimmed();
    const QString numeroArquivo = LerTexto(header, 1, 109, 5, "número do aviso");
    const QDate dataArquivo = Data(LerCampo(header, 1, D6(95, "data de gravação")));
    const QDate dataCredito = Data(LerCampo(header, 1, D6(380, "data do crédito")));

    // The beneficiary is checked against the first detail; a return without details has none.
    const int ultimo = int(ARetorno.size()) - 2;
    int primeiroDetalhe = -1;
    for (int i = 1; i <= ultimo; ++i)
        if (ARetorno[i].startsWith(QLatin1Char('1'))) {
            primeiroDetalhe = i;
            break;
        }
    if (primeiroDetalhe > 0) {
        const QString& l = ARetorno[primeiroDetalhe];
        const int n = primeiroDetalhe + 1;
        const QString tipoInscricao = LerTexto(l, n, 2, 2, "tipo de inscrição");
        const bool cpf = tipoInscricao == QLatin1String("11");
        const QString documento =
            InscricaoDoRetorno(LerTexto(l, n, 4, 14, "inscrição"), cpf ? pFisica : pJuridica, b.Cedente().CNPJCPF());
        const QString agencia = LerTexto(l, n, 26, FTamanhoAgencia, "agência").trimmed();
        const QString conta = LerTexto(l, n, 30, FTamanhoConta, "conta").trimmed();
        const QString digitoConta = LerTexto(l, n, 37, 1, "dígito da conta");
        TVorqCedente& c = b.Cedente();
        if (!b.LeCedenteRetorno) {
            if (codigoEmpresa != ZerosEsquerda(c.CodigoCedente, 20, "código da empresa"))
                throw EVorqBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));
            const QString contaCedente = Digitos(c.Conta());
            if (agencia != Digitos(c.Agencia()) || conta != contaCedente.right(conta.size()))
                throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
        }
        c.setTipoInscricao(cpf ? pFisica : pJuridica);
        if (b.LeCedenteRetorno) {
            // The file's document, whole: InscricaoDoRetorno has refused one whose check digits fail.
            c.setCNPJCPF(documento);
            c.CodigoCedente = codigoEmpresa;
            c.Nome = nomeEmpresa;
            c.setAgencia(agencia);
            c.AgenciaDigito = QStringLiteral("0");
            c.setConta(conta);
            c.ContaDigito = digitoConta;
        }
    } else if (!b.LeCedenteRetorno && codigoEmpresa != ZerosEsquerda(b.Cedente().CodigoCedente, 20, "código da empresa")) {
        throw EVorqBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));
    }
    bool ok = false;
    const int numero = numeroArquivo.toInt(&ok);
    b.NumeroArquivo = ok ? numero : 0;
    b.DataArquivo = dataArquivo;
    b.DataCreditoLanc = dataCredito;
    if (b.LeCedenteRetorno) {
        b.Cedente().CodigoCedente = codigoEmpresa;
        b.Cedente().Nome = nomeEmpresa;
    }

    b.ListadeBoletos().Clear();
    const auto& detalhe = Detalhe400();
    for (int i = 1; i <= ultimo; ++i) {
        const QString& l = ARetorno[i];
        if (!l.startsWith(QLatin1Char('1')))
            continue;
        const auto valores = detalhe.Valores(l, i + 1);
        Retorno ctx{this, &b.CriarTituloNaLista()};
        detalhe.Aplicar(valores, ctx);
        TVorqTitulo& t = *ctx.titulo;
        const int ocorrencia = int(LerInteiro(l, i + 1, 109, 2));
        if (ocorrencia == 19) {
            const QString m = Texto(valores[IndiceMotivoProtesto]);
            t.MotivoRejeicaoComando.append(m);
            t.DescricaoMotivoRejeicaoComando.append(m == QLatin1String("A") ? QStringLiteral("A - Aceito")
                                                                            : QStringLiteral("D - Desprezado"));
            continue;
        }
        for (int k = 0; k < 5; ++k) {
            const int codigo = int(Inteiro(valores[IndiceMotivos + size_t(k)]));
            if (k == 0) {
                static const int sempre[] = {2, 6, 9, 10, 15, 17};
                if (std::find(std::begin(sempre), std::end(sempre), ocorrencia) != std::end(sempre) || codigo != 0) {
                    AdicionarMotivo(*this, t, codigo);
                } else {
                    t.MotivoRejeicaoComando.append(QStringLiteral("00"));
                    t.DescricaoMotivoRejeicaoComando.append(QStringLiteral("Sem Motivo"));
                }
            } else if (codigo != 0) {
                AdicionarMotivo(*this, t, codigo);
            }
        }
    }
}

void TVorqBancoBradesco::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& header = ARetorno.value(0);
    if (LerTexto(header, 1, 1, 3, "número do banco") != TresDigitos(FNumero))
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QDate dataArquivo = Data(LerCampo(header, 1, D8(144, "data de geração")));
    const qint64 numeroArquivo = LerInteiro(header, 1, 158, 6, "número sequencial do arquivo");
    const QString nome = LerTexto(header, 1, 73, 30, "nome da empresa").trimmed();
    const QString convenio = LerTexto(header, 1, 33, 20, "convênio").trimmed();
    const TVorqPessoa tipo = LerTexto(header, 1, 18, 1, "tipo de inscrição") == QLatin1String("1") ? pFisica : pJuridica;

    TVorqCedente& c = b.Cedente();
    const QString documento = InscricaoDoRetorno(LerTexto(header, 1, 19, 14, "inscrição da empresa"), tipo, c.CNPJCPF());
    if (!b.LeCedenteRetorno) {
        if (documento != InscricaoSemMarcas(c.CNPJCPF()))
            throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    } else {
        // The kind first: the document is checked as a CPF or a CNPJ by it.
        c.Nome = nome;
        c.setTipoInscricao(tipo);
        c.setCNPJCPF(documento);
        c.Convenio = convenio;
    }
    c.setTipoInscricao(tipo);
    b.DataArquivo = dataArquivo;
    b.NumeroArquivo = int(numeroArquivo);
    b.ListadeBoletos().Clear();

    const auto& t = SegmentoT();
    TVorqTitulo* atual = nullptr;
    const int ultimo = int(ARetorno.size()) - 2;
    for (int i = 1; i <= ultimo; ++i) {
        const QString& l = ARetorno[i];
        if (l.size() < 14 || l.at(7) != QLatin1Char('3'))
            continue;
        if (l.at(13) == QLatin1Char('T')) {
            const auto valores = t.Valores(l, i + 1);
            Retorno ctx{this, &b.CriarTituloNaLista()};
            t.Aplicar(valores, ctx);
            atual = ctx.titulo;
            const QString motivos = Texto(valores.back());
            for (int k = 0; k < 5; ++k) {
                const QString m = motivos.mid(k * 2, 2).trimmed();
                if (m.isEmpty())
                    continue;
                bool numerico = true;
                for (QChar ch : m)
                    numerico = numerico && zel::texto::EhDigito(ch);
                if (!numerico)
                    throw EVorqBoleto(QStringLiteral("Linha %1, campo motivo (posições %2 a %3): \"%4\" não é numérico.")
                                          .arg(i + 1)
                                          .arg(214 + k * 2)
                                          .arg(215 + k * 2)
                                          .arg(m));
                AdicionarMotivo(*this, *atual, m.toInt());
            }
            if (atual->NumeroDocumento.trimmed().isEmpty())
                atual->NumeroDocumento = atual->NossoNumero();
        } else if (atual && l.at(13) == QLatin1Char('U')) {
            // Only a U carries the payment; an optional segment (Y and the like) read as one would
            // give the title another segment's figures.
            LerSegmentoU240(l, i + 1, *atual);
        }
    }
}

} // namespace vorq
