#include "bank_slips/banks/safra_bradesco/vorq_banco_safra_bradesco.h"

#include "bank_slips/banks/safra_bradesco/safra_bradesco_tabelas.h"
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

// The two-digit year of the title's issue date, so that a slip printed or sent again in another
// year keeps the digit the bank registered; a title without an issue date takes today's year.
QString AnoTitulo(const TVorqTitulo& t)
{
    const QDate emissao = t.DataDocumento.isValid() ? t.DataDocumento : QDate::currentDate();
    return emissao.toString(QStringLiteral("yy"));
}

// The branch's four digits: the layout keeps five, with a leading zero, and the bar code and the
// remittance carry four (cut from the left, the zero would push out the last digit).
QString Agencia4(const TVorqCedente& c, const QString& titulo)
{
    QString d = Digitos(c.Agencia());
    while (d.size() > 4 && d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    if (d.size() > 4)
        throw EVorqBoleto(QStringLiteral("Título %1: a agência %2 não cabe nos quatro dígitos do Safra.").arg(titulo, c.Agencia()));
    return ZerosEsquerda(d, 4, "agência");
}

struct Remessa {
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    qint64 numeroRemessa = 0;
    qint64 sequencia = 0;
    QString ocorrencia, tipoPagador, diasProtesto, agencia;
    qint64 quantidade = 0, total = 0;
};

using CampoR = Campo<Remessa>;
const TVorqCedente& Ced(const Remessa& r) { return r.boleto->Cedente(); }

const Registro<Remessa>& Header400()
{
    static const Registro<Remessa> r(
        "header de remessa", 400,
        {
            Const(X(1, 19, "identificação do arquivo"), QStringLiteral("01REMESSA01COBRANCA")),
            Vazio(20, 7),
            Por(Z(27, 14, "código da empresa"), [](const Remessa& r) -> Valor { return Ced(r).CodigoCedente; }),
            Vazio(41, 6),
            Por(X(47, 30, "nome da empresa"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Const(X(77, 3, "número do banco"), QStringLiteral("422")),
            Const(X(80, 11, "nome do banco"), QStringLiteral("BANCO SAFRA")),
            Vazio(91, 4),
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
            Por(X(2, 2, "tipo de inscrição"), [](const Remessa& r) -> Valor { return r.tipoPagador; }),
            Por(Z(4, 14, "inscrição da empresa"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(Ced(r)); }),
            Por(Z(18, 14, "código da empresa"), [](const Remessa& r) -> Valor { return Ced(r).CodigoCedente; }),
            Vazio(32, 31),
            Por(Z(63, 9, "nosso número"), [](const Remessa& r) -> Valor { return r.titulo->NossoNumero(); }),
            Vazio(72, 30),
            Const(X(102, 3, "IOF e moeda"), QStringLiteral("000")),
            Vazio(105, 1),
            Por(N(106, 2, "dias de protesto"), [](const Remessa& r) -> Valor { return r.diasProtesto; }),
            Por(X(108, 1, "carteira"), [](const Remessa& r) -> Valor { return r.titulo->Carteira().mid(1, 1); }),
            Por(N(109, 2, "ocorrência"), [](const Remessa& r) -> Valor { return r.ocorrencia; }),
            Por(X(111, 10, "seu número"), [](const Remessa& r) -> Valor { return r.titulo->SeuNumero; }),
            Por(D6(121, "vencimento"), [](const Remessa& r) -> Valor { return r.titulo->Vencimento(); }),
            Por(V(127, 13, "valor do título"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorDocumento); }),
            Const(X(140, 3, "banco"), QStringLiteral("422")),
            Por(ZerosDireita(143, 5, "agência"), [](const Remessa& r) -> Valor { return r.agencia + Ced(r).AgenciaDigito; }),
            Por(X(148, 2, "espécie"),
                [](const Remessa& r) -> Valor { return TVorqBancoSafraBradesco::CodigoEspecie(r.titulo->EspecieDoc); }),
            Por(X(150, 1, "aceite"),
                [](const Remessa& r) -> Valor { return r.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
            Por(D6(151, "data de emissão"), [](const Remessa& r) -> Valor { return r.titulo->DataDocumento; }),
            Por(Z(157, 2, "primeira instrução"), [](const Remessa& r) -> Valor { return r.titulo->Instrucao1.trimmed(); }),
            Por(Z(159, 2, "segunda instrução"), [](const Remessa& r) -> Valor { return r.titulo->Instrucao2.trimmed(); }),
            Por(V(161, 13, "juros de mora"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorMoraJuros); }),
            Por(D6(174, "data do desconto"), [](const Remessa& r) -> Valor { return r.titulo->DataDesconto; }),
            Por(V(180, 13, "valor do desconto"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorDesconto); }),
            Const(N(193, 13, "zeros"), QString()),
            Por(V(206, 13, "valor do abatimento"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorAbatimento); }),
            Por(X(219, 2, "tipo de inscrição do pagador"), [](const Remessa& r) -> Valor { return r.tipoPagador; }),
            Por(Z(221, 14, "inscrição do pagador"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(*r.titulo); }),
            Por(X(235, 40, "nome do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.NomeSacado; }),
            Por(X(275, 40, "endereço do pagador"),
                [](const Remessa& r) -> Valor { return r.titulo->Sacado.Logradouro + QLatin1Char(' ') + r.titulo->Sacado.Numero; }),
            Por(X(315, 10, "bairro"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Bairro; }),
            Vazio(325, 2),
            // A short CEP lost its leading zero: completed on the left, it is the same CEP again.
            Por(Z(327, 8, "CEP"), [](const Remessa& r) -> Valor { return Digitos(r.titulo->Sacado.CEP); }),
            Por(X(335, 15, "cidade"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Cidade; }),
            Por(X(350, 2, "UF"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.UF; }),
            Por(X(352, 30, "sacador avalista"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.SacadoAvalista.NomeAvalista; }),
            Vazio(382, 7),
            Const(X(389, 3, "banco"), QStringLiteral("422")),
            Por(N(392, 3, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessa; }),
            Sequencial400(),
        },
        true);
    return r;
}

const Registro<Remessa>& Trailer400()
{
    static const Registro<Remessa> r(
        "trailer de remessa", 400,
        {
            Const(X(1, 1, "tipo de registro"), QStringLiteral("9")),
            Vazio(2, 367),
            Por(N(369, 8, "quantidade de títulos"), [](const Remessa& r) -> Valor { return r.quantidade; }),
            Por(N(377, 15, "valor total"), [](const Remessa& r) -> Valor { return r.total; }),
            Const(N(392, 3, "número do arquivo"), QStringLiteral("001")),
            Sequencial400(),
        },
        true);
    return r;
}

struct Retorno {
    TVorqBancoSafraBradesco* banco = nullptr;
    TVorqTitulo* titulo = nullptr;
};

const RegistroLido<Retorno>& Detalhe400()
{
    static const RegistroLido<Retorno> r(
        "detalhe de retorno", 400,
        {
            Para(X(38, 25, "seu número"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            Lido(N(63, 9, "nosso número")),
            Lido(X(105, 3, "motivo")),
            Para(X(108, 1, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(N(109, 2, "ocorrência"), [](Retorno& r, const Valor& v) {
                r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v)));
            }),
            Para(D6(111, "data da ocorrência"), [](Retorno& r, const Valor& v) { r.titulo->DataOcorrencia = Data(v); }),
            Para(X(117, 10, "número do documento"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Para(D6(147, "vencimento"), [](Retorno& r, const Valor& v) {
                if (Data(v).isValid())
                    r.titulo->setVencimento(Data(v));
            }),
            Para(V(153, 13, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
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
constexpr size_t IndiceNossoNumero = 1;
constexpr size_t IndiceMotivo = 2;

} // namespace

TVorqBancoSafraBradesco::TVorqBancoSafraBradesco(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 422;
    FDigito = 2;
    FNome = QStringLiteral("Safra");
    FTamanhoMaximoNossoNum = 9;
    FTamanhoAgencia = 5;
    FTamanhoConta = 7;
    FTamanhoCarteira = 2;
}

QString TVorqBancoSafraBradesco::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    FModulo.CalculoPadrao();
    FModulo.MultiplicadorFinal = 7;
    FModulo.Documento = ATitulo.Carteira() + AnoTitulo(ATitulo) + ATitulo.NossoNumero();
    FModulo.Calcular();
    const int r = FModulo.ModuloFinal();
    if (r == 1)
        return QStringLiteral("P");
    if (r == 0)
        return QStringLiteral("0");
    return QString::number(11 - r);
}

QString TVorqBancoSafraBradesco::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return safra_bradesco::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBancoSafraBradesco::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return safra_bradesco::CodOcorrenciaToTipo(CodOcorrencia);
}

QString TVorqBancoSafraBradesco::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return safra_bradesco::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBancoSafraBradesco::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia, int CodMotivo)
{
    return safra_bradesco::CodMotivoRejeicaoToDescricao(CodMotivo);
}

QString TVorqBancoSafraBradesco::CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo)
{
    switch (Tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaDispensarJuros: return QStringLiteral("11");
    case toRemessaAlterarSeuNumero: return QStringLiteral("08");
    case toRemessaAlterarUsoEmpresa: return QStringLiteral("07");
    case toRemessaNaoProtestar: return QStringLiteral("10");
    default: return QStringLiteral("01");
    }
}

QString TVorqBancoSafraBradesco::CodigoEspecie(const QString& EspecieDoc)
{
    const QString e = EspecieDoc.trimmed().toUpper();
    static const std::pair<const char*, const char*> tabela[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"},
    };
    for (const auto& [especie, codigo] : tabela)
        if (e == QLatin1String(especie))
            return QLatin1String(codigo);
    // Another species goes into the two positions as given (cut to two), never moving the line.
    return EspecieDoc.trimmed();
}

QString TVorqBancoSafraBradesco::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return ATitulo.Carteira() + QLatin1Char('/') + AnoTitulo(ATitulo) + QLatin1Char(' ') + ATitulo.NossoNumero() +
           QLatin1Char('-') + CalcularDigitoVerificador(ATitulo);
}

QString TVorqBancoSafraBradesco::MontarCampoCodigoCedente(const TVorqTitulo&)
{
    return AgenciaContaComDigitos(Boleto().Cedente());
}

QString TVorqBancoSafraBradesco::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    const qint64 cents = CentavosCodigoBarras(ATitulo);
    const QString corpo = QStringLiteral("4229") + FatorVencimento(ATitulo.Vencimento()) +
                          QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0')) +
                          Agencia4(c, ATitulo.NumeroDocumento.trimmed()) + ATitulo.Carteira() + AnoTitulo(ATitulo) +
                          ATitulo.NossoNumero() + ZerosEsquerda(c.Conta(), 7, "conta") + QLatin1Char('0');
    bool digitos = corpo.size() == 43;
    for (QChar ch : corpo)
        digitos = digitos && zel::texto::EhDigito(ch);
    if (!digitos)
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: carteira, nosso número "
                                         "ou conta fora do formato do banco %2.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), FNome));
    return corpo.left(4) + DigitoCodigoBarras(corpo) + corpo.mid(4);
}

void TVorqBancoSafraBradesco::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    FNumeroRemessa = NumeroRemessa;
    FTotalCentavos = 0;
    FQuantidade = 0;
    Remessa r;
    r.boleto = &Boleto();
    r.numeroRemessa = NumeroRemessa;
    ARemessa.append(Header400().Escrever(r));
}

void TVorqBancoSafraBradesco::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    r.numeroRemessa = FNumeroRemessa;
    r.ocorrencia = CodigoOcorrenciaRemessa(ATitulo.OcorrenciaOriginal.Tipo);
    const TVorqPessoa p = ATitulo.Sacado.Pessoa;
    r.tipoPagador = p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("03");
    r.agencia = Agencia4(r.boleto->Cedente(), ATitulo.NumeroDocumento.trimmed());

    r.diasProtesto = QStringLiteral("00");
    const QDate venc = ATitulo.Vencimento();
    const QDate protesto = ATitulo.DataProtesto();
    if (ATitulo.Instrucao2.trimmed().compare(QLatin1String("10"), Qt::CaseInsensitive) == 0 && protesto.isValid() &&
        venc.isValid() && protesto > venc) {
        const qint64 dias = venc.daysTo(protesto);
        // Two positions: a longer term would be cut into another one.
        if (dias > 99)
            throw EVorqBoleto(QStringLiteral("Título %1: o Safra aceita no máximo 99 dias de protesto (informado: %2).")
                                  .arg(ATitulo.NumeroDocumento.trimmed())
                                  .arg(dias));
        r.diasProtesto = QStringLiteral("%1").arg(dias, 2, 10, QLatin1Char('0'));
    }
    const qint64 valor = Centavos(ReaisNaoNegativos(ATitulo.ValorDocumento));
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Transacao400().Escrever(r));
    FTotalCentavos += valor;
    ++FQuantidade;
}

void TVorqBancoSafraBradesco::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Remessa r;
    r.quantidade = FQuantidade;
    r.total = FTotalCentavos;
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer400().Escrever(r));
}

void TVorqBancoSafraBradesco::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& l1 = ARetorno.value(0);
    if (CodigoOu(LerTexto(l1, 1, 77, 3, "número do banco"), -1) != FNumero)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral(" não é um arquivo de retorno do ") + FNome);
    const QString codigoEmpresa = LerTexto(l1, 1, 27, 14, "código da empresa").trimmed();
    const QString nome = LerTexto(l1, 1, 47, 30, "nome da empresa").trimmed();
    const QString agencia = codigoEmpresa.left(5);
    const QString conta = codigoEmpresa.mid(7, FTamanhoConta);
    const QString contaDigito = codigoEmpresa.mid(13, 1);
    const int numeroArquivo = CodigoOu(LerTexto(l1, 1, 392, 3, "número do arquivo"));
    const QDate dataArquivo = Data(LerCampo(l1, 1, D6(95, "data de gravação")));

    const QString& l2 = ARetorno.value(1);
    const bool cpf = CodigoOu(LerTexto(l2, 2, 2, 2, "tipo de inscrição")) == 1;
    const QString documento =
        InscricaoDoRetorno(LerTexto(l2, 2, 4, 14, "inscrição"), cpf ? pFisica : pJuridica, b.Cedente().CNPJCPF());

    TVorqCedente& c = b.Cedente();
    if (!b.LeCedenteRetorno) {
        if (codigoEmpresa != ZerosEsquerda(c.CodigoCedente, 14, "código da empresa"))
            throw EVorqBoleto(QStringLiteral("Código da Empresa do arquivo inválido."));
        const QString contaCedente = Digitos(c.Conta());
        if (agencia != Digitos(c.Agencia()) || conta != contaCedente.right(conta.size()))
            throw EVorqBoleto(QStringLiteral("Agencia/Conta do arquivo inválida."));
    }

    // Every detail is read and checked before anything changes.
    const auto& detalhe = Detalhe400();
    std::vector<std::vector<Valor>> detalhes;
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i)
        if (ARetorno[i].startsWith(QLatin1Char('1')))
            detalhes.push_back(detalhe.Valores(ARetorno[i], i + 1));

    b.NumeroArquivo = numeroArquivo;
    b.DataArquivo = dataArquivo;
    c.setTipoInscricao(cpf ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        // The file's document, whole: InscricaoDoRetorno has refused one whose check digits fail.
        c.setCNPJCPF(documento);
        c.CodigoCedente = codigoEmpresa;
        c.Nome = nome;
        c.setAgencia(agencia);
        c.setConta(conta);
        c.ContaDigito = contaDigito;
    }

    b.ListadeBoletos().Clear();
    for (const auto& valores : detalhes) {
        Retorno ctx{this, &b.CriarTituloNaLista()};
        detalhe.Aplicar(valores, ctx);
        TVorqTitulo& t = *ctx.titulo;
        t.setNossoNumero(QString::number(Inteiro(valores[IndiceNossoNumero])));
        const QString motivo = Texto(valores[IndiceMotivo]);
        const int codigo = CodigoOu(motivo);
        if (codigo > 0) {
            t.MotivoRejeicaoComando.append(motivo);
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, codigo));
        }
    }
}

} // namespace vorq
