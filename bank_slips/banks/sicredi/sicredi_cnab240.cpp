// Sicredi's CNAB 240 remittance (one batch: file and batch headers, a P and a Q segment per
// title, batch and file trailers) and return reader (T and U segments). The records are
// declarations on the CNAB record engine.
#include "bank_slips/banks/sicredi/vorq_banco_sicredi.h"

#include <QDateTime>

#include "bank_slips/banks/sicredi/sicredi_comum.h"
#include "bank_slips/banks/sicredi/sicredi_tabelas.h"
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

using namespace sicredi;

namespace {

const QString Crlf = QStringLiteral("\r\n");

QString TipoInscricao(TVorqPessoa p)
{
    return p == pFisica ? QStringLiteral("1") : p == pJuridica ? QStringLiteral("2") : QStringLiteral("9");
}

// The account digit takes one position; a longer one would shift every field after it.
QString DigitoConta(const TVorqCedente& c, const QString& vazio)
{
    if (c.ContaDigito.size() > 1)
        throw EVorqBoleto(QStringLiteral("O dígito da conta do cedente deve ter um só caractere (informado: \"%1\").")
                              .arg(c.ContaDigito));
    return c.ContaDigito.isEmpty() ? vazio : c.ContaDigito;
}

// ---- remittance ---------------------------------------------------------------------------

struct Envio {
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    qint64 numeroRemessa = 0;
    QDateTime agora;
    qint64 indice = 0;  // the title's place in the list, from 0
    qint64 itens = 0;   // items of the file when its trailers are written
    QString nn, especie, aceite, jurosCodigo, protestoCodigo, protestoDias;
    const TVorqCedente& cedente() const { return boleto->Cedente(); }
    const TVorqSacado& sacado() const { return titulo->Sacado; }
    const TVorqSacadoAvalista& avalista() const { return titulo->Sacado.SacadoAvalista; }
};

using CampoE = Campo<Envio>;
CampoE InscricaoCedente(int p)
{
    return Por(X(p, 1, "tipo de inscrição do cedente"), [](const Envio& e) -> Valor { return TipoInscricao(e.cedente().TipoInscricao()); });
}
CampoE Agencia(int p)
{
    return Por(N(p, 5, "agência"), [](const Envio& e) -> Valor { return Digitos(e.cedente().Agencia()); });
}
CampoE CodigoCedente(int p)
{
    return Por(N(p, 12, "código do cedente"), [](const Envio& e) -> Valor { return Digitos(e.cedente().CodigoCedente); });
}
CampoE NomeCedente(int p)
{
    return Por(X(p, 30, "nome do cedente"), [](const Envio& e) -> Valor { return e.cedente().Nome; });
}
CampoE Sequencia(int deslocamento)
{
    return Por(N(9, 5, "número do registro no lote"),
               [deslocamento](const Envio& e) -> Valor { return 2 * e.indice + deslocamento; });
}

const Registro<Envio>& HeaderArquivo()
{
    static const Registro<Envio> r(
        "header de arquivo", 240,
        {
            Const(X(1, 8, "banco, lote e registro"), QStringLiteral("74800000")),
            Vazio(9, 9),
            InscricaoCedente(18),
            Por(N(19, 14, "CNPJ/CPF do cedente"), [](const Envio& e) -> Valor { return InscricaoDoCedente(e.cedente()); }),
            Vazio(33, 20),
            Agencia(53),
            Vazio(58, 1),
            CodigoCedente(59),
            Por(X(71, 1, "dígito da conta"), [](const Envio& e) -> Valor { return DigitoConta(e.cedente(), QStringLiteral("0")); }),
            Vazio(72, 1),
            NomeCedente(73),
            Const(X(103, 30, "nome do banco"), QStringLiteral("SICREDI")),
            Vazio(133, 10),
            Const(X(143, 1, "remessa"), QStringLiteral("1")),
            Por(D8(144, "data de geração"), [](const Envio& e) -> Valor { return e.agora.date(); }),
            Por(X(152, 6, "hora de geração"), [](const Envio& e) -> Valor { return e.agora.time().toString(QStringLiteral("HHmmss")); }),
            Por(N(158, 6, "número da remessa"), [](const Envio& e) -> Valor { return e.numeroRemessa; }),
            Const(X(164, 3, "versão do layout"), QStringLiteral("081")),
            Const(X(167, 5, "densidade"), QStringLiteral("01600")),
            Vazio(172, 69),
        },
        true);
    return r;
}

const Registro<Envio>& HeaderLote()
{
    static const Registro<Envio> r(
        "header de lote", 240,
        {
            Const(X(1, 8, "banco, lote e registro"), QStringLiteral("74800011")),
            Const(X(9, 1, "operação"), QStringLiteral("R")),
            Const(X(10, 2, "serviço"), QStringLiteral("01")),
            Vazio(12, 2),
            Const(X(14, 3, "versão do lote"), QStringLiteral("040")),
            Vazio(17, 1),
            InscricaoCedente(18),
            Por(N(19, 15, "CNPJ/CPF do cedente"), [](const Envio& e) -> Valor { return InscricaoDoCedente(e.cedente()); }),
            Vazio(34, 20),
            Agencia(54),
            Vazio(59, 1),
            CodigoCedente(60),
            Por(X(72, 1, "dígito da conta"), [](const Envio& e) -> Valor { return DigitoConta(e.cedente(), QString()); }),
            Vazio(73, 1),
            NomeCedente(74),
            Vazio(104, 80),
            Por(N(184, 8, "número da remessa"), [](const Envio& e) -> Valor { return e.numeroRemessa; }),
            Por(D8(192, "data de gravação"), [](const Envio& e) -> Valor { return e.agora.date(); }),
            Zerado(200, 8),
            Vazio(208, 33),
        },
        true);
    return r;
}

const Registro<Envio>& SegmentoP()
{
    static const Registro<Envio> r(
        "segmento P", 240,
        {
            Const(X(1, 8, "banco, lote e registro"), QStringLiteral("74800013")),
            Sequencia(1),
            Const(X(14, 1, "segmento"), QStringLiteral("P")),
            Vazio(15, 1),
            Const(X(16, 2, "movimento"), QStringLiteral("01")),
            Agencia(18),
            Vazio(23, 1),
            Por(N(24, 12, "conta"), [](const Envio& e) -> Valor { return Digitos(e.cedente().Conta()); }),
            Por(X(36, 1, "dígito da conta"), [](const Envio& e) -> Valor { return DigitoConta(e.cedente(), QString()); }),
            Vazio(37, 1),
            Por(Formato{"nosso número", 38, 20, Tipo::X, Lado::Direita, QLatin1Char('0')},
                [](const Envio& e) -> Valor { return e.nn; }),
            Const(X(58, 5, "carteira e emissão"), QStringLiteral("11222")),
            Por(X(63, 15, "número do documento"), [](const Envio& e) -> Valor { return e.titulo->NumeroDocumento; }),
            Por(D8(78, "vencimento"), [](const Envio& e) -> Valor { return e.titulo->Vencimento(); }),
            Por(V(86, 15, "valor do título"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorDocumento); }),
            Zerado(101, 5),
            Vazio(106, 1),
            Por(X(107, 2, "espécie"), [](const Envio& e) -> Valor { return e.especie; }),
            Por(X(109, 1, "aceite"), [](const Envio& e) -> Valor { return e.aceite; }),
            Por(D8(110, "data de emissão"), [](const Envio& e) -> Valor { return e.titulo->DataDocumento; }),
            Por(X(118, 1, "código de juros"), [](const Envio& e) -> Valor { return e.jurosCodigo; }),
            Zerado(119, 8),
            Por(V(127, 15, "juros"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorMoraJuros); }),
            Const(X(142, 1, "código do desconto"), QStringLiteral("1")),
            Por(D8(143, "data do desconto"),
                [](const Envio& e) -> Valor { return e.titulo->ValorDesconto == 0 ? QDate() : e.titulo->Vencimento(); }),
            Por(V(151, 15, "desconto"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorDesconto); }),
            Por(V(166, 15, "IOF"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorIOF); }),
            Por(V(181, 15, "abatimento"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorAbatimento); }),
            Por(X(196, 25, "uso da empresa"), [](const Envio& e) -> Valor { return e.titulo->NumeroDocumento; }),
            Por(X(221, 1, "código de protesto"), [](const Envio& e) -> Valor { return e.protestoCodigo; }),
            Por(N(222, 2, "dias de protesto"), [](const Envio& e) -> Valor { return e.protestoDias; }),
            Const(X(224, 1, "código de baixa"), QStringLiteral("1")),
            Const(X(225, 3, "dias de baixa"), QStringLiteral("060")),
            Const(X(228, 2, "moeda"), QStringLiteral("09")),
            Zerado(230, 10),
            Vazio(240, 1),
        },
        true);
    return r;
}

const Registro<Envio>& SegmentoQ()
{
    static const Registro<Envio> r(
        "segmento Q", 240,
        {
            Const(X(1, 8, "banco, lote e registro"), QStringLiteral("74800013")),
            Sequencia(2),
            Const(X(14, 1, "segmento"), QStringLiteral("Q")),
            Vazio(15, 1),
            Const(X(16, 2, "movimento"), QStringLiteral("01")),
            Por(X(18, 1, "tipo de inscrição do sacado"), [](const Envio& e) -> Valor { return TipoInscricao(e.sacado().Pessoa); }),
            Por(N(19, 15, "CNPJ/CPF do sacado"), [](const Envio& e) -> Valor { return InscricaoDoSacado(*e.titulo); }),
            Por(X(34, 40, "nome do sacado"), [](const Envio& e) -> Valor { return Simples(e.sacado().NomeSacado); }),
            Por(X(74, 40, "endereço do sacado"),
                [](const Envio& e) -> Valor {
                   const TVorqSacado& s = e.sacado();
                   QString endereco = s.Logradouro;
                   if (!s.Numero.isEmpty())
                       endereco += QStringLiteral(", ") + s.Numero;
                   return endereco.trimmed();
                }),
            Por(X(114, 15, "bairro do sacado"), [](const Envio& e) -> Valor { return Simples(e.sacado().Bairro); }),
            Por(X(129, 5, "CEP do sacado"), [](const Envio& e) -> Valor { return Digitos(e.sacado().CEP).rightJustified(8, QLatin1Char('0'), true).left(5); }),
            Por(X(134, 3, "sufixo do CEP"), [](const Envio& e) -> Valor { return Digitos(e.sacado().CEP).rightJustified(8, QLatin1Char('0'), true).right(3); }),
            Por(X(137, 15, "cidade do sacado"), [](const Envio& e) -> Valor { return Simples(e.sacado().Cidade); }),
            Por(Formato{"UF do sacado", 152, 2, Tipo::X, Lado::Esquerda, QLatin1Char(' ')},
                [](const Envio& e) -> Valor { return e.sacado().UF; }),
            Por(X(154, 1, "tipo de inscrição do sacador avalista"),
                [](const Envio& e) -> Valor { return TipoInscricao(e.avalista().Pessoa); }),
            // A document is written as its digits, zero-filled on the left.
            Por(N(155, 15, "CNPJ/CPF do sacador avalista"), [](const Envio& e) -> Valor { return InscricaoDoAvalista(*e.titulo); }),
            Por(X(170, 40, "nome do sacador avalista"), [](const Envio& e) -> Valor { return Simples(e.avalista().NomeAvalista); }),
            Zerado(210, 3),
            Vazio(213, 28),
        },
        true);
    return r;
}

const Registro<Envio>& TrailerLote()
{
    static const Registro<Envio> r(
        "trailer de lote", 240,
        {
            Const(X(1, 8, "banco, lote e registro"), QStringLiteral("74800015")),
            Vazio(9, 9),
            Por(N(18, 6, "registros do lote"), [](const Envio& e) -> Valor { return 2 * e.itens; }),
            Zerado(24, 92),
            Vazio(116, 125),
        },
        true);
    return r;
}

const Registro<Envio>& TrailerArquivo()
{
    static const Registro<Envio> r =
        TrailerArquivoPadrao240<Envio>(Const(N(1, 3, "banco"), QStringLiteral("748")), [](const Envio& e) -> Valor { return 2 * e.itens + 2; }, true);
    return r;
}

// ---- return -------------------------------------------------------------------------------

struct SegmentoT {
    int ocorrencia = 0;
    QString nossoNumero, carteira, numeroDocumento, tipoInscricao, documento, nome, motivos;
    QDate vencimento;
    double valor = 0, despesaCobranca = 0;
};

const RegistroLido<SegmentoT>& LeituraT()
{
    static const RegistroLido<SegmentoT> r(
        "segmento T", 240,
        {
            Para(N(16, 2, "ocorrência"), [](SegmentoT& t, const Valor& v) { t.ocorrencia = int(Inteiro(v)); }),
            Para(X(38, 8, "nosso número"), [](SegmentoT& t, const Valor& v) { t.nossoNumero = Texto(v).trimmed(); }),
            Para(X(58, 1, "carteira"), [](SegmentoT& t, const Valor& v) { t.carteira = Texto(v); }),
            Para(X(59, 15, "número do documento"), [](SegmentoT& t, const Valor& v) { t.numeroDocumento = Texto(v).trimmed(); }),
            Para(D8(74, "vencimento"), [](SegmentoT& t, const Valor& v) { t.vencimento = Data(v); }),
            Para(V(82, 15, "valor do título"), [](SegmentoT& t, const Valor& v) { t.valor = EmReais(v); }),
            Para(X(133, 1, "tipo de inscrição do sacado"), [](SegmentoT& t, const Valor& v) { t.tipoInscricao = Texto(v); }),
            Para(X(134, 15, "inscrição do sacado"), [](SegmentoT& t, const Valor& v) { t.documento = Texto(v); }),
            Para(X(149, 40, "nome do sacado"), [](SegmentoT& t, const Valor& v) { t.nome = Texto(v).trimmed(); }),
            Para(V(199, 15, "tarifas"), [](SegmentoT& t, const Valor& v) { t.despesaCobranca = EmReais(v); }),
            Para(X(214, 10, "motivos"), [](SegmentoT& t, const Valor& v) { t.motivos = Texto(v); }),
        });
    return r;
}

bool TemDigito(const QString& t)
{
    for (QChar c : t)
        if (zel::texto::EhDigito(c))
            return true;
    return false;
}

} // namespace

QString TVorqBancoSicredi::GerarRegistroHeader240(int NumeroRemessa)
{
    Envio e;
    e.boleto = &Boleto();
    e.numeroRemessa = NumeroRemessa;
    e.agora = QDateTime::currentDateTime();
    return HeaderArquivo().Escrever(e) + Crlf + HeaderLote().Escrever(e);
}

QString TVorqBancoSicredi::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    Envio e;
    e.boleto = &Boleto();
    e.titulo = &ATitulo;
    e.indice = e.boleto->ListadeBoletos().IndexOf(&ATitulo);
    if (e.indice < 0)
        throw EVorqBoleto(QStringLiteral("Título %1 fora da lista de boletos.").arg(ATitulo.NumeroDocumento.trimmed()));
    e.nn = NossoNumeroCompleto(ATitulo);
    e.aceite = ATitulo.Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N");
    e.especie = ATitulo.EspecieDoc == QLatin1String("DM") || ATitulo.EspecieDoc == QLatin1String("DMI")
                    ? QStringLiteral("03")
                    : QStringLiteral("99");
    const QDate venc = ATitulo.Vencimento();
    const QDate protesto = ATitulo.DataProtesto();
    e.protestoCodigo = QStringLiteral("3");
    e.protestoDias = QStringLiteral("00");
    if (venc.isValid() && protesto.isValid() && protesto > venc) {
        const qint64 dias = venc.daysTo(protesto);
        ChecarDiasProtesto(ATitulo, dias, FNome);
        e.protestoCodigo = QStringLiteral("1");
        e.protestoDias = QStringLiteral("%1").arg(dias, 2, 10, QLatin1Char('0'));
    }
    e.jurosCodigo = ATitulo.ValorMoraJuros == 0 ? QStringLiteral("3") : QStringLiteral("1");
    return SegmentoP().Escrever(e) + Crlf + SegmentoQ().Escrever(e);
}

QString TVorqBancoSicredi::GerarRegistroTrailler240(QStringList& ARemessa)
{
    Envio e;
    e.boleto = &Boleto();
    e.itens = ARemessa.size();
    return TrailerLote().Escrever(e) + Crlf + TrailerArquivo().Escrever(e);
}

void TVorqBancoSicredi::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString header = ARetorno.value(0);
    if (ComoNumero(LerTexto(header, 1, 1, 3, "número do banco")) != FNumero)
        throw EVorqBoleto(QLatin1Char('"') + b.NomeArqRetorno + QLatin1Char('"') +
                          QStringLiteral(" não é um arquivo de retorno do(a) ") + FNome.toUpper());
    const QString documento = LerTexto(header, 1, 19, 14, "CNPJ/CPF do cedente");
    const QString codigo = LerTexto(header, 1, 33, 5, "código do cedente");
    const QString agencia = LerTexto(header, 1, 54, 4, "agência");
    const QString agenciaDigito = LerTexto(header, 1, 58, 1, "dígito da agência");
    const QString conta = LerTexto(header, 1, 59, 12, "conta");
    const QString contaDigito = LerTexto(header, 1, 71, 1, "dígito da conta");
    const QString nome = LerTexto(header, 1, 73, 30, "nome do cedente").trimmed();
    const QDate dataArquivo = Data(LerCampo(header, 1, D8(144, "data de geração")));
    const auto numeroArquivo = ComoNumero(LerTexto(header, 1, 158, 6, "número do arquivo"));
    QDate dataCredito;
    if (ARetorno.size() > 1) {
        const QString& lote = ARetorno[1];
        const QString dia = LerTexto(lote, 2, 200, 2, "data do crédito");
        if (dia != QLatin1String("00") && !dia.trimmed().isEmpty())
            dataCredito = Data(LerCampo(lote, 2, D8(200, "data do crédito")));
    }

    TVorqCedente& c = b.Cedente();
    if (!b.LeCedenteRetorno && (agencia != Digitos(c.Agencia()) || codigo != Digitos(c.CodigoCedente)))
        throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));

    // The document first: its check may refuse it, and then nothing has changed.
    TomarDocumentoDoArquivo(c, documento);
    c.Nome = nome;
    c.CodigoCedente = codigo;
    c.setAgencia(agencia);
    c.AgenciaDigito = agenciaDigito;
    c.setConta(conta);
    c.ContaDigito = contaDigito;
    c.setTipoInscricao(pJuridica);
    b.DataArquivo = dataArquivo;
    b.NumeroArquivo = numeroArquivo.value_or(0);
    if (dataCredito.isValid())
        b.DataCreditoLanc = dataCredito;

    b.ListadeBoletos().Clear();
    for (int i = 1; i + 1 < ARetorno.size(); ++i) {
        const QString& linha = ARetorno[i];
        if (linha.size() < 14 || linha.at(13) != QLatin1Char('T') || linha.mid(15, 2) == QLatin1String("28"))
            continue;
        const int n = i + 1;
        SegmentoT t;
        LeituraT().Ler(linha, n, t);
        const QString& linhaU = ARetorno[i + 1];
        if (linhaU.size() < 14 || linhaU.at(13) != QLatin1Char('U'))
            throw EVorqBoleto(QStringLiteral("Linha %1: o segmento T não é seguido de um segmento U.").arg(n));
        const QString nn = Digitos(t.nossoNumero);
        if (nn.size() > FTamanhoMaximoNossoNum)
            throw EVorqBoleto(QStringLiteral("Linha %1: Tamanho Máximo do Nosso Número é: %2").arg(n).arg(FTamanhoMaximoNossoNum));
        const TVorqTipoOcorrencia tipo = CodOcorrenciaToTipo(t.ocorrencia);
        QStringList codigos, descricoes;
        for (int k = 0; k < 5; ++k) {
            const QString m = t.motivos.mid(k * 2, 2);
            if (m.trimmed().isEmpty())
                continue;
            try {
                descricoes << CodMotivoRejeicaoToDescricao(tipo, TemDigito(m) ? m : QStringLiteral("99"));
            } catch (const EVorqBoleto& erro) {
                ErroMotivo(n, k + 1, 214 + k * 2, erro.Mensagem());
            }
            codigos << m;
        }
        // Segment U is read into a scratch title first, so a bad line adds no half-read title.
        TVorqTitulo u(&b);
        LerSegmentoU240(linhaU, n + 1, u);
        const double recebido = Quantia(LerCampo(linhaU, n + 1, V(93, 15, "valor recebido"))).ParaDouble();

        TVorqTitulo& titulo = b.CriarTituloNaLista();
        titulo.OcorrenciaOriginal.Tipo = tipo;
        titulo.setCarteira(t.carteira);
        titulo.setNossoNumero(nn);
        titulo.NumeroDocumento = t.numeroDocumento;
        titulo.SeuNumero = t.numeroDocumento;
        titulo.setVencimento(t.vencimento);
        titulo.ValorDocumento = t.valor;
        TVorqSacado& s = titulo.Sacado;
        if (t.tipoInscricao == QLatin1String("1")) {
            s.Pessoa = pFisica;
            s.CNPJCPF = t.documento.mid(4);
        } else if (t.tipoInscricao == QLatin1String("2")) {
            s.Pessoa = pJuridica;
            s.CNPJCPF = t.documento.mid(1);
        } else {
            s.Pessoa = pOutras;
            s.CNPJCPF = t.documento;
        }
        s.NomeSacado = t.nome;
        titulo.ValorDespesaCobranca = t.despesaCobranca;
        titulo.ValorMoraJuros = u.ValorMoraJuros;
        titulo.ValorDesconto = u.ValorDesconto;
        titulo.ValorAbatimento = u.ValorAbatimento;
        titulo.ValorIOF = u.ValorIOF;
        titulo.ValorRecebido = recebido;
        titulo.ValorOutrasDespesas = u.ValorOutrasDespesas;
        titulo.ValorOutrosCreditos = u.ValorOutrosCreditos;
        titulo.DataOcorrencia = u.DataOcorrencia;
        titulo.DataCredito = u.DataCredito.isValid() ? u.DataCredito : u.DataOcorrencia;
        titulo.MotivoRejeicaoComando = codigos;
        titulo.DescricaoMotivoRejeicaoComando = descricoes;
    }
}

} // namespace vorq
