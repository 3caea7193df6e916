#include "bank_slips/banks/safra/vorq_banco_safra.h"


#include "bank_slips/banks/safra/safra_tabelas.h"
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

struct Remessa {
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    qint64 numeroRemessa = 0;
    qint64 sequencia = 0;
    QString ocorrencia, especie, instrucao2, mensagem, numeroRemessaHeader;
};

using CampoR = Campo<Remessa>;
const TVorqCedente& Ced(const Remessa& r) { return r.boleto->Cedente(); }

const Registro<Remessa>& Header400()
{
    static const Registro<Remessa> r(
        "header de remessa", 400,
        {
            Const(X(1, 11, "identificação do arquivo"), QStringLiteral("01REMESSA01")),
            Const(X(12, 15, "serviço"), QStringLiteral("COBRANCA")),
            Por(Z(27, 14, "código da empresa"), [](const Remessa& r) -> Valor { return Ced(r).CodigoCedente; }),
            Vazio(41, 6),
            Por(X(47, 30, "nome da empresa"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Const(X(77, 3, "número do banco"), QStringLiteral("422")),
            Const(X(80, 15, "nome do banco"), QStringLiteral("BANCO SAFRA")),
            Por(D6(95, "data de gravação"), [](const Remessa&) -> Valor { return QDate::currentDate(); }),
            Vazio(101, 291),
            Por(N(392, 3, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessa; }),
            Const(N(395, 6, "número sequencial"), QStringLiteral("000001")),
        },
        true);
    return r;
}

const Registro<Remessa>& Transacao400()
{
    static const Registro<Remessa> r(
        "transação", 400,
        {
            Const(X(1, 1, "tipo de registro"), QStringLiteral("1")),
            Por(X(2, 2, "tipo de inscrição da empresa"),
                [](const Remessa& r) -> Valor {
                   return Ced(r).TipoInscricao() == pJuridica ? QStringLiteral("02") : QStringLiteral("01");
                }),
            Por(Z(4, 14, "inscrição da empresa"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(Ced(r)); }),
            Por(Z(18, 4, "agência"), [](const Remessa& r) -> Valor { return Ced(r).Agencia(); }),
            Por(Z(22, 1, "dígito da agência"), [](const Remessa& r) -> Valor { return Ced(r).AgenciaDigito; }),
            Por(Z(23, 8, "conta"), [](const Remessa& r) -> Valor { return Ced(r).Conta(); }),
            Por(Z(31, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return Ced(r).ContaDigito; }),
            Vazio(32, 31),
            Por(Z(63, 9, "nosso número"), [](const Remessa& r) -> Valor { return r.titulo->NossoNumero(); }),
            Vazio(72, 30),
            Const(X(102, 3, "IOF e moeda"), QStringLiteral("000")),
            Vazio(105, 1),
            Por(N(106, 2, "terceira instrução"),
                [](const Remessa& r) -> Valor { return qint64(CodigoOu(r.titulo->Instrucao3)); }),
            Por(X(108, 1, "carteira"), [](const Remessa& r) -> Valor { return r.titulo->Carteira(); }),
            Por(N(109, 2, "ocorrência"), [](const Remessa& r) -> Valor { return r.ocorrencia; }),
            Por(X(111, 10, "seu número"), [](const Remessa& r) -> Valor { return r.titulo->SeuNumero; }),
            Por(D6(121, "vencimento"), [](const Remessa& r) -> Valor { return r.titulo->Vencimento(); }),
            Por(V(127, 13, "valor do título"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorDocumento); }),
            Const(X(140, 3, "banco"), QStringLiteral("422")),
            Const(N(143, 5, "agência depositária"), QStringLiteral("00000")),
            Por(X(148, 2, "espécie"), [](const Remessa& r) -> Valor { return r.especie; }),
            Por(X(150, 1, "aceite"),
                [](const Remessa& r) -> Valor { return r.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
            Por(D6(151, "data de emissão"), [](const Remessa& r) -> Valor { return r.titulo->DataDocumento; }),
            Por(Z(157, 2, "primeira instrução"), [](const Remessa& r) -> Valor { return r.titulo->Instrucao1.trimmed(); }),
            Por(Z(159, 2, "segunda instrução"), [](const Remessa& r) -> Valor { return r.instrucao2; }),
            Por(V(161, 13, "juros de mora"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorMoraJuros); }),
            Por(D6(174, "data do desconto"), [](const Remessa& r) -> Valor { return r.titulo->DataDesconto; }),
            Por(V(180, 13, "valor do desconto"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorDesconto); }),
            Por(V(193, 13, "valor do IOF"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorIOF); }),
            Por(V(206, 13, "valor do abatimento"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorAbatimento); }),
            Por(X(219, 2, "tipo de inscrição do pagador"),
                [](const Remessa& r) -> Valor {
                   const TVorqPessoa p = r.titulo->Sacado.Pessoa;
                   return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("03");
                }),
            Por(Z(221, 14, "inscrição do pagador"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(*r.titulo); }),
            Por(X(235, 40, "nome do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.NomeSacado; }),
            Por(X(275, 40, "endereço do pagador"),
                [](const Remessa& r) -> Valor { return r.titulo->Sacado.Logradouro + QLatin1Char(' ') + r.titulo->Sacado.Numero; }),
            Por(X(315, 10, "bairro"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Bairro; }),
            Vazio(325, 2),
            Por(X(327, 8, "CEP"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.CEP; }),
            Por(X(335, 15, "cidade"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Cidade; }),
            Por(X(350, 2, "UF"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.UF; }),
            Por(X(352, 30, "mensagem"), [](const Remessa& r) -> Valor { return r.mensagem; }),
            Vazio(382, 7),
            Const(X(389, 3, "banco"), QStringLiteral("422")),
            Por(X(392, 3, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessaHeader; }),
            Sequencial400(),
        });
    return r;
}

const Registro<Remessa>& Trailer400()
{
    static const Registro<Remessa> r = TrailerPadrao400<Remessa>(Sequencial400());
    return r;
}

struct Retorno {
    TVorqBancoSafra* banco = nullptr;
    TVorqTitulo* titulo = nullptr;
};

const RegistroLido<Retorno>& Detalhe400()
{
    static const RegistroLido<Retorno> r(
        "detalhe de retorno", 400,
        {
            // The nine positions the remittance writes it in: one fewer would read another title's.
            Para(N(63, 9, "nosso número"), [](Retorno& r, const Valor& v) {
                r.titulo->setNossoNumero(QString::number(Inteiro(v)));
            }),
            Lido(X(105, 3, "motivo de rejeição")),
            Para(X(108, 1, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(N(109, 2, "ocorrência"), [](Retorno& r, const Valor& v) {
                r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v)));
            }),
            Para(D6(111, "data da ocorrência"), [](Retorno& r, const Valor& v) { r.titulo->DataOcorrencia = Data(v); }),
            Para(X(117, 10, "seu número"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            Para(D6(147, "vencimento"), [](Retorno& r, const Valor& v) {
                if (Data(v).isValid())
                    r.titulo->setVencimento(Data(v));
            }),
            Para(V(153, 13, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(X(174, 2, "espécie"), [](Retorno& r, const Valor& v) { r.titulo->EspecieDoc = Texto(v); }),
            Para(V(176, 13, "despesas de cobrança"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(189, 13, "outras despesas"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrasDespesas = EmReais(v); }),
            Para(V(215, 13, "IOF"), [](Retorno& r, const Valor& v) { r.titulo->ValorIOF = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(254, 13, "valor recebido"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            Para(V(267, 13, "juros de mora"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(280, 13, "outros créditos"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrosCreditos = EmReais(v); }),
            Para(D6(296, "data do crédito"), [](Retorno& r, const Valor& v) {
                if (Data(v).isValid())
                    r.titulo->DataCredito = Data(v);
            }),
        });
    return r;
}
constexpr size_t IndiceMotivo = 1;

} // namespace

TVorqBancoSafra::TVorqBancoSafra(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 422;
    FDigito = 7;
    FNome = QStringLiteral("Banco Safra");
    FTamanhoAgencia = 4;
    FTamanhoConta = 8;
    FTamanhoCarteira = 1;
    FTamanhoMaximoNossoNum = 9;
}

QString TVorqBancoSafra::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    FModulo.CalculoPadrao();
    FModulo.Documento = ATitulo.NossoNumero();
    FModulo.Calcular();
    const int r = FModulo.ModuloFinal();
    if (r == 0)
        return QStringLiteral("1");
    if (r == 1)
        return QStringLiteral("0");
    return QString::number(11 - r);
}

QString TVorqBancoSafra::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return safra::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBancoSafra::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return safra::CodOcorrenciaToTipo(CodOcorrencia);
}

QString TVorqBancoSafra::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return safra::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBancoSafra::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return safra::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBancoSafra::CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo)
{
    switch (Tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaNaoProtestar: return QStringLiteral("10");
    case toRemessaAlterarExclusivoCliente: return QStringLiteral("07");
    case toRemessaNaoCobrarJurosMora: return QStringLiteral("11");
    case toRemessaCobrarJurosMora: return QStringLiteral("16");
    case toRemessaAlterarValorTitulo: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

QString TVorqBancoSafra::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return ATitulo.NossoNumero() + QLatin1Char('-') + CalcularDigitoVerificador(ATitulo);
}

QString TVorqBancoSafra::MontarCampoCodigoCedente(const TVorqTitulo&)
{
    const TVorqCedente& c = Boleto().Cedente();
    // The code's five digits and its check digit.
    const QString codigo = NoLugar(c.CodigoCedente, 6, "código do cedente");
    return ZerosEsquerda(c.Agencia(), 5, "agência") + QLatin1Char('/') + ZerosEsquerda(codigo.left(5), 5, "código do cedente") +
           QLatin1Char('-') + codigo.mid(5, 1);
}

QString TVorqBancoSafra::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    const qint64 cents = CentavosCodigoBarras(ATitulo);
    // The free field holds the branch and the account each with its check digit: 5 + 9 positions.
    const QString agenciaConta = ZerosEsquerda(Digitos(c.Agencia()), FTamanhoAgencia, "agência") +
                                 ZerosEsquerda(c.AgenciaDigito, 1, "dígito da agência") +
                                 ZerosEsquerda(Digitos(c.Conta()), FTamanhoConta, "conta") +
                                 ZerosEsquerda(c.ContaDigito, 1, "dígito da conta");
    const QString corpo = QStringLiteral("4229") + FatorVencimento(ATitulo.Vencimento()) +
                          QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0')) + QLatin1Char('7') + agenciaConta +
                          ATitulo.NossoNumero() + QLatin1Char('2');
    bool digitos = corpo.size() == 43;
    for (QChar ch : corpo)
        digitos = digitos && zel::texto::EhDigito(ch);
    if (!digitos)
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: agência, conta ou "
                                         "nosso número fora do formato do banco %2.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), FNome));
    return corpo.left(4) + DigitoCodigoBarras(corpo) + corpo.mid(4);
}

void TVorqBancoSafra::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.numeroRemessa = NumeroRemessa;
    ARemessa.append(Header400().Escrever(r));
}

void TVorqBancoSafra::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    r.ocorrencia = CodigoOcorrenciaRemessa(ATitulo.OcorrenciaOriginal.Tipo);
    const QString especie = ATitulo.EspecieDoc.trimmed();
    static const std::pair<const char*, const char*> especies[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"},
    };
    r.especie = ATitulo.EspecieDoc;
    for (const auto& [sigla, codigo] : especies)
        if (especie == QLatin1String(sigla))
            r.especie = QLatin1String(codigo);
    r.instrucao2 = CodigoOu(ATitulo.Instrucao3) >= 1 ? QStringLiteral("10") : ATitulo.Instrucao2.trimmed();
    if (!ATitulo.Mensagem.isEmpty())
        r.mensagem = LinhasDoTexto(ATitulo.Mensagem.first()).first().trimmed();
    r.numeroRemessaHeader = ARemessa.isEmpty() ? QString() : ARemessa.first().mid(391, 3);
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Transacao400().Escrever(r));
}

void TVorqBancoSafra::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Remessa r;
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer400().Escrever(r));
}

void TVorqBancoSafra::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& header = ARetorno.value(0);
    if (CodigoOu(LerTexto(header, 1, 77, 3, "número do banco")) != FNumero)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QString codigoEmpresa = LerTexto(header, 1, 27, 14, "código da empresa").trimmed();
    const QString nome = LerTexto(header, 1, 47, 30, "nome da empresa").trimmed();
    const QDate dataArquivo = Data(LerCampo(header, 1, D6(95, "data de gravação")));
    const int numeroArquivo = CodigoOu(LerTexto(header, 1, 392, 3, "número do arquivo"));

    const QString& l2 = ARetorno.value(1);
    const QString agencia = LerTexto(l2, 2, 18, FTamanhoAgencia, "agência").trimmed();
    const QString agenciaDigito = LerTexto(l2, 2, 22, 1, "dígito da agência").trimmed();
    const QString conta = LerTexto(l2, 2, 23, FTamanhoConta, "conta").trimmed();
    const QString contaDigito = LerTexto(l2, 2, 31, 1, "dígito da conta");
    const int tipoInscricao = CodigoOu(LerTexto(l2, 2, 2, 2, "tipo de inscrição"));
    const QString documento =
        InscricaoDoRetorno(LerTexto(l2, 2, 4, 14, "inscrição"), tipoInscricao == 1 ? pFisica : pJuridica, b.Cedente().CNPJCPF());

    TVorqCedente& c = b.Cedente();
    if (!b.LeCedenteRetorno) {
        if (codigoEmpresa != ZerosEsquerda(c.CodigoCedente, 14, "código da empresa"))
            throw EVorqBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));
        const QString contaCedente = Digitos(c.Conta());
        if (agencia != Digitos(c.Agencia()) || conta != contaCedente.right(conta.size()))
            throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }

    // Every detail is read and checked before anything changes.
    const auto& detalhe = Detalhe400();
    std::vector<std::pair<int, std::vector<Valor>>> detalhes;
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i)
        if (ARetorno[i].startsWith(QLatin1Char('1')))
            detalhes.emplace_back(i, detalhe.Valores(ARetorno[i], i + 1));

    b.DataArquivo = dataArquivo;
    b.NumeroArquivo = numeroArquivo;
    c.setTipoInscricao(tipoInscricao == 1 ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        // The file's document, whole: InscricaoDoRetorno has refused one whose check digits fail.
        c.setCNPJCPF(documento);
        c.CodigoCedente = codigoEmpresa;
        c.Nome = nome;
        c.setAgencia(agencia);
        c.AgenciaDigito = agenciaDigito;
        c.setConta(conta);
        c.ContaDigito = contaDigito;
    }

    b.ListadeBoletos().Clear();
    for (const auto& [i, valores] : detalhes) {
        Retorno ctx{this, &b.CriarTituloNaLista()};
        detalhe.Aplicar(valores, ctx);
        TVorqTitulo& t = *ctx.titulo;
        if (CodigoOu(ARetorno[i].mid(108, 2)) == 3) {
            const QString motivo = Texto(valores[IndiceMotivo]);
            t.MotivoRejeicaoComando.append(motivo);
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, CodigoOu(motivo)));
        }
    }
}

} // namespace vorq
