#include "app/core/sistema_global.h"

#include "app/db/dm_bd.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"
#include "platform/db/connection.h"
#include "platform/sys/fuso_horario.h"
#include "platform/net/smtp_mailer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <QLocale>
#include <cmath>
#include <stdexcept>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace {
std::unique_ptr<TSistema_Global>& instance()
{
    static std::unique_ptr<TSistema_Global> g;
    return g;
}

#define ZEL_FLAG(f, c) {&TPermissoes::f, c, #f}
const TPermissoes::Flag kFlags[] = {
    ZEL_FLAG(F_ADM, "administrador"), ZEL_FLAG(F_CADASTRO, "cadastro"), ZEL_FLAG(F_PAIS, "Pais"),
    ZEL_FLAG(F_ESTADO, "Estado"), ZEL_FLAG(F_CIDADE, "Cidade"),
    ZEL_FLAG(F_CATEGORIAS_CLIENTES_FORNECEDORES, "Categoria_Clientes_Fornecedores"),
    ZEL_FLAG(F_CARGOS_FUNCOES, "Cargos_funcoes"),
    ZEL_FLAG(F_CLASSIFICACAO_CLIENTES_FORNECEDORES, "Classificacao_clientes_fornecedores"),
    ZEL_FLAG(F_BANCOS, "bancos"), ZEL_FLAG(F_LISTA_CONTAS, "Lista_Contas"),
    ZEL_FLAG(F_TIPOS_DOCUMENTOS, "Tipos_Documentos"), ZEL_FLAG(F_TIPOS_CONTAS, "Tipos_Contas"),
    ZEL_FLAG(F_PLANO_CONTAS, "Plano_Contas"), ZEL_FLAG(F_EMPRESA, "Empresa"),
    ZEL_FLAG(F_CLIENTES, "Clientes"), ZEL_FLAG(F_TRANSPORTADORES, "Transportadores"),
    ZEL_FLAG(F_FORNECEDORES, "Fornecedores"), ZEL_FLAG(F_VENDEDORES, "Vendedores"),
    ZEL_FLAG(F_CAIXA, "Caixa"), ZEL_FLAG(F_CONTAS_PAGAR, "Contas_Pagar"),
    ZEL_FLAG(F_CONTAS_RECEBER, "Contas_Receber"), ZEL_FLAG(F_FLUXO, "Fluxo"),
    ZEL_FLAG(F_TITULOS_DESCONTADOS, "Titulos_Descontados"), ZEL_FLAG(F_CAIXA_CAIXA, "Caixa_Caixa"),
    ZEL_FLAG(F_EXTRATO_BANCARIO, "extrato_bancario"), ZEL_FLAG(F_PROGRAMACAO, "Programacao"),
    ZEL_FLAG(F_ORCAMENTO_GERAL, "Orcamento_Geral"), ZEL_FLAG(F_METAS_FINANCEIRAS, "Metas_Financeiras"),
    ZEL_FLAG(F_METAS_FISICAS, "Metas_Fisicas"), ZEL_FLAG(F_MOVIMENTO_ESTOQUE, "Movimento_Estoque"),
    ZEL_FLAG(F_ORCAMENTO, "Orcamento"), ZEL_FLAG(F_CONSOLIDADO, "Consolidado"),
    ZEL_FLAG(F_PROJETADO, "Projetado"), ZEL_FLAG(F_FICHA_TECNICA, "Ficha_Tecnica"),
    ZEL_FLAG(F_ESTOQUE, "estoque"), ZEL_FLAG(F_MOVIMENTO_COMPRA, "Movimento_Compra"),
    ZEL_FLAG(F_COMPRAS, "Compras"), ZEL_FLAG(F_MOVIMENTO_PRODUTO_ACABADO, "Movimento_Produto_Acabado"),
    ZEL_FLAG(F_PRODUTO_ACABADO, "Produto_Acabado"), ZEL_FLAG(F_NFE, "nfe"),
    ZEL_FLAG(F_GERENCIAR_NOTAS, "Gerenciar_Notas"), ZEL_FLAG(F_PRODUTOS, "Produtos"),
    ZEL_FLAG(F_FIN_REMESSA, "remessa_bancaria"), ZEL_FLAG(F_FIN_RETORNO, "retorno_bancario"),
    ZEL_FLAG(F_TABELA_PRECO, "tabela_preco"), ZEL_FLAG(F_PARAMETROS, "parametros"),
    ZEL_FLAG(F_TRANFERENCIAS, "tranferencias"), ZEL_FLAG(F_SUB_GRUPOS, "sub_grupos"),
    ZEL_FLAG(F_PRODUCAO, "producao"), ZEL_FLAG(F_BACKUP, "backup"),
    ZEL_FLAG(F_ORCAMENTO_VENDA, "orcamento_venda"), ZEL_FLAG(F_COM_PARAMETRO_PEDIDO, "parametro_pedido"),
    ZEL_FLAG(F_COM_CLASSIFICACAO, "classificacao"), ZEL_FLAG(F_COM_CONDICAO_PAGAMENTO, "condicao_pagamento"),
    ZEL_FLAG(F_COM_PEDIDO_VENDA, "pedido"), ZEL_FLAG(F_COM_ROMANEIO, "romaneio"),
    ZEL_FLAG(F_NF_TRIBUTACAO, "nf_tributacao"), ZEL_FLAG(F_NF_CFOP, "nf_cfop"),
    ZEL_FLAG(F_NF_NCM, "nf_ncm"), ZEL_FLAG(F_NF_CST, "nf_cst"),
    ZEL_FLAG(F_NF_DETALHES_TRIBUTACAO, "nf_detalhes_tributacao"), ZEL_FLAG(F_NF_OPERACAO, "nf_operacao"),
    ZEL_FLAG(F_NF_PARAMETRO_NF, "parametro_nf"), ZEL_FLAG(F_NF_CFOP_REFERENCIA, "cfop_correspondencia"),
    ZEL_FLAG(F_NF_TRIBUTACAO_NF, "tributacao"), ZEL_FLAG(F_NF_TRIBUTACAO_CUST, "tributacao_cust"),
    ZEL_FLAG(F_NF_NOTA_FISCAL, "nf"), ZEL_FLAG(F_NF_INUTILIZACAO, "inutilizacao"),
    ZEL_FLAG(F_DRE, "dre"),
};
#undef ZEL_FLAG
} // namespace

void TObj_DadosParametros::zerar()
{
    F_nf_ambiente = 0;
    F_nf_serie = 0;
    F_nf_modelo.clear();
    F_logo_empresa.clear();
    F_nf_numero_certificado = QStringLiteral("0");
    F_nf_formato_danfe = 0;
}

TPermissoes::TPermissoes()
{
    for (const Flag& f : kFlags)
        this->*(f.field) = QStringLiteral("N");
}

const TPermissoes::Flag* TPermissoes::flags(int* count)
{
    *count = int(sizeof(kFlags) / sizeof(kFlags[0]));
    return kFlags;
}

QString* TPermissoes::flag(const QString& fieldName)
{
    for (const Flag& f : kFlags)
        if (fieldName.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &(this->*(f.field));
    return nullptr;
}

TSistema_Global::TSistema_Global() { inicializar(); }

TSistema_Global::~TSistema_Global() { onClose(); }

void TSistema_Global::onClose()
{
    PDadosEmpresa.reset();
    permissoes.reset();
    PDadosParametros.reset();
}

TSistema_Global& Sistema_Global()
{
    if (!instance())
        CriarSistemaGlobal();
    return *instance();
}

void CriarSistemaGlobal() { instance() = std::make_unique<TSistema_Global>(); }

void TSistema_Global::getDadosEmpresaBanco()
{
    DM_Bd().Conecta(true, true);
    zel::db::DataSet& ds = *DM_Bd().CDS_Empresa;
    if (!ds.active())
        ds.open();
    if (ds.isEmpty())
        throw std::runtime_error("Empresa não cadastrada");
    auto s = [&](const char* c) { return ds.field(QLatin1String(c)).asString(); };
    TObj_DadosEmpresa& e = *PDadosEmpresa;
    e.razao = s("razao");
    e.nome = s("nome");
    e.cnpj = s("cnpj");
    e.inscricao_estadual = s("inscricao_estadual");
    e.inscricao_estadual_st = s("inscricao_estadual_st");
    e.cnae = s("cnae");
    e.inscricao_municipal = s("inscricao_municipal");
    e.regime_tributario = s("regime_tributario");
    e.endereco = s("endereco");
    e.bairro = s("bairro");
    e.id_cidade = s("id_cidade");
    e.id_pais = s("id_pais");
    e.numero = s("numero");
    e.cep = s("cep");
    e.telefone1 = s("telefone1");
    e.telefone2 = s("telefone2");
    e.telefone3 = s("telefone3");
    e.p_modalidade = s("p_modalidade");
    e.p_pres_real = s("p_pres_real");
    e.p_despesas_variaveis = s("p_despesas_variaveis");
    e.p_despesas_fixas = s("p_despesas_fixas");
    e.p_margem_lucro = s("p_margem_lucro");
    e.alicota_simples = s("alicota_simples");
    e.cidade_ibge = s("cidade_ibge");
    e.cidade = s("cidade");
    e.uf = s("uf");
    e.pais = s("pais");
    auto toInt = [](const QString& t) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        if (!ok)
            throw std::runtime_error(("'" + t + "' is not a valid integer value").toStdString());
        return n;
    };
    if (!s("uf_ibge").isEmpty())
        e.uf_ibge = toInt(s("uf_ibge"));
    if (!s("pais_ibge").isEmpty())
        e.pais_ibge = toInt(s("pais_ibge"));
    if (!ds.field(QStringLiteral("nf_ambiente")).isNull())
        e.nf_ambiente = ds.field(QStringLiteral("nf_ambiente")).asInteger();
    // The program's clock is the company's: its state's zone for local time, and the database
    // session's NOW() and CURDATE() on the same clock.
    vorq::DefinirUFEmpresa(e.uf);
    zel::db::Query::execute(QStringLiteral("SET @@session.time_zone = :z"),
                            {{QStringLiteral("z"), zel::sys::DeslocamentoLocalTexto()}});
}

void TSistema_Global::getDadosParametrosBanco()
{
    zel::db::DataSet ds;
    ds.setSql(QStringLiteral("SELECT * FROM parametros WHERE id=1"));
    ds.open();
    TObj_DadosParametros& p = *PDadosParametros;
    if (ds.isEmpty())
        return;
    auto s = [&](const char* c) { return ds.field(QLatin1String(c)).asString(); };
    auto toInt = [](const QString& t, int fallback) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        return ok ? n : fallback;
    };
    if (!s("nf_ambiente").isEmpty())
        p.F_nf_ambiente = toInt(s("nf_ambiente"), 2);
    p.F_nf_modelo = s("nf_modelo");
    p.F_nf_formato_danfe = toInt(s("nf_formato_danfe"), 1);
    p.F_nf_serie = toInt(s("nf_serie"), 0);
    p.F_nf_numero_certificado = s("nf_numero_certificado");
    p.F_nf_email = s("nf_email");
    p.f_nf_senha = s("nf_senha");
    p.F_nf_host = s("nf_host");
    p.F_nf_emailhtml = s("nf_emailhtml");
    p.f_nf_porta = s("nf_porta");
    p.f_nf_emailassunto = s("nf_emailassunto");
    p.f_nf_smtp_seguro = s("nf_smtp_seguro");
    p.f_nf_nome = s("nf_nome");
}

void TSistema_Global::getDadosPermissoes()
{
    zel::db::DataSet& ds = *DM_Bd().CDS_Log;
    TPermissoes& p = *permissoes;
    p.F_Login = ds.field(QStringLiteral("login")).asString();
    p.F_Nome = ds.field(QStringLiteral("nome")).asString();
    for (const TPermissoes::Flag& f : kFlags) {
        const zel::db::Field* col = ds.findField(QLatin1String(f.column));
        p.*(f.field) = col ? col->asString() : QString();
    }
}

double TSistema_Global::Arredonda(double valor_arred, int casas_arred)
{
    if (casas_arred < 1 || casas_arred > 8)
        return valor_arred;
    return zel::texto::Arredondar(valor_arred, casas_arred, zel::texto::Arredondamento::Comercial);
}

QString TSistema_Global::GetST_Label(const QString& status)
{
    static const QList<QPair<QString, QString>> table = {
        {"Banco Reem Paga", "Banco Reem Paga"}, {"Reembolso Paga", "Reembolso Paga"},
        {"Banco Paga", "Banco Paga"}, {"Paga", "Paga"}, {"26", "Repassado"}, {"Aberta", "Aberta"},
        {"Reembolso", "Reembolso"}, {"Cancelado NF", "I-Cancelado NF"}, {"9", "I-Multiplo"},
        {"12", "I-Renegociado"}, {"13", "I-Rembolso Renegociado"}, {"19", "I-Reembolso Multiplo"},
        {"30", "I-Extorno"}, {"23", "Custodia Paga"}, {"20", "Custodia Aberta"}};
    for (const auto& e : table)
        if (e.first == status)
            return e.second;
    return QStringLiteral("GET STATUS");
}

QString TSistema_Global::NomeClasse(const std::exception& e)
{
    // typeid gives the compiler's encoded name; the user reads the class as it is written.
    const char* codificado = typeid(e).name();
    int status = 0;
    char* legivel = abi::__cxa_demangle(codificado, nullptr, nullptr, &status);
    QString nome = QString::fromLatin1(status == 0 && legivel ? legivel : codificado);
    std::free(legivel);
    // The class without its namespaces (unless it is a template, whose arguments hold "::" too).
    if (!nome.contains(QLatin1Char('<'))) {
        const int p = nome.lastIndexOf(QStringLiteral("::"));
        if (p >= 0)
            nome = nome.mid(p + 2);
    }
    return nome;
}

void TSistema_Global::ShowErro(const std::exception& e)
{
    const QString cls = NomeClasse(e);
    zel::ui::Dialogs::instance().plain(QStringLiteral("Classe: ") + cls + QLatin1Char('\r') +
                                       QStringLiteral("Mensagem: ") + QString::fromUtf8(e.what()));
}

QString TSistema_Global::envia_email(const QString& mail_endereco, const QString& mail_nome,
                                  const QString& mail_destinatario, const QString& mail_assunto,
                                  const QString& mail_mensagem, const QString& mail_arquivo_anexo,
                                  const QString& mail_host, const QString& mail_user,
                                  const QString& mail_pass, const QString& mail_conexao_segura,
                                  const QString& mail_porta_smtp, bool mail_confirmacao_leitura,
                                  const QString& email_copias)
{
    const int porta = zel::net::SmtpMailer::portaDoTexto(mail_porta_smtp);
    auto lista = [](const QString& t) {
        QStringList l;
        for (const QString& e : t.split(QLatin1Char(',')))
            if (!e.trimmed().isEmpty())
                l << e.trimmed();
        return l;
    };
    zel::net::SmtpMailer m;
    m.host = mail_host;
    m.porta = porta;
    // The connection is always encrypted: TLS from the first byte on port 465 (or when the
    // settings say so), STARTTLS otherwise; the server is verified against the CA bundle setting.
    const TConfiguracao& config = DM_Bd().Configuracao();
    m.tlsImplicito = config.emailTlsImplicito.value_or(porta == 465);
    m.caBundle = config.emailArquivoCa;
    if (mail_conexao_segura == QLatin1String("Sim")) {
        m.usuario = mail_user;
        m.senha = mail_pass;
    }
    m.remetente = mail_endereco;
    m.nomeRemetente = mail_nome;
    m.responderPara = {mail_endereco};
    m.para = lista(mail_destinatario);
    m.copia = lista(email_copias);
    m.assunto = mail_assunto;
    m.corpo = mail_mensagem;
    m.confirmacaoLeitura = mail_confirmacao_leitura;
    if (!mail_arquivo_anexo.isEmpty() && !m.anexarArquivo(mail_arquivo_anexo))
        throw std::runtime_error(("Não foi possível ler o anexo " + mail_arquivo_anexo).toStdString());
    if (!m.enviar())
        throw std::runtime_error(m.ultimoErro().toStdString());
    return m.resumoEnvio();
}
