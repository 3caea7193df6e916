#include "notes_legacy/nf20_envio.h"
#include "fiscal_toolkit/xml/chave_acesso.h"

#include "app/config/codifica.h"
#include "app/core/sistema_global.h"
#include "app/db/dm_bd.h"
#include "fiscal_toolkit/webservice/vorq_mail_smtp.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "notes_legacy/dm_nf_20.h"
#include "notes_legacy/nf20_validacao.h"
#include "nfe_model/nfe.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vorq_nfe.h"
#include "nfe_services/webservices/web_services_nfe.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/sys/system.h"
#include "platform/text/texto.h"
#include "registrations/tabela_preco_cauculo.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>
#include <stdexcept>

using zel::db::Connection;
using zel::db::DataSet;
using zel::db::Query;
using namespace vorq;

namespace nf20 {

namespace {

const QString kId = QStringLiteral("id");
const QString kStatus = QStringLiteral("status");
const QString kNumero = QStringLiteral("numero");

void mensagem(const QString& texto) { zel::ui::Dialogs::instance().information(texto); }

QString texto(const DataSet& ds, const QString& campo)
{
    const zel::db::Field* f = ds.findField(campo);
    return f && ds.active() && !ds.isEmpty() ? f->asString() : QString();
}

// The quotient, 0 when it cannot be worked out (a quantity of 0).
double porUnidade(double valor, double quantidade)
{
    if (quantidade == 0)
        return 0;
    const double r = valor / quantidade;
    return std::isfinite(r) ? r : 0;
}

int tipoEstoque(const QString& tipo, Connection& c)
{
    return Query::scalar(QStringLiteral("SELECT id FROM estoque_tipo WHERE tipo = :tipo AND pri = 's' ORDER BY id LIMIT 1"),
                         {{QStringLiteral("tipo"), tipo}}, c)
        .toInt();
}

} // namespace

bool JustificativaValida(const QString& texto)
{
    return vorq::CaracteresGravadosXML(texto) >= MinimoJustificativa;
}

bool DentroDoPrazoCancelamento(const QDateTime& autorizacao, const QDateTime& agora)
{
    return autorizacao.isValid() && agora.isValid() && agora <= autorizacao.addSecs(24 * 3600);
}

bool StatusAutorizado(int cStat) { return cStat == 100 || cStat == 150; }

QString VerificaMultiNotas(const DataSet& lista)
{
    if (!lista.active() || lista.isEmpty())
        return QStringLiteral("Você não possui nenhuma nota filtrada!");
    for (int i = 0; i < lista.recordCount(); ++i) {
        const QString status = lista.valueAt(i, kStatus).toString().trimmed();
        // A paper note has no XML nor DANFE either.
        const bool nfe = lista.valueAt(i, QStringLiteral("modelo")).toString().trimmed() == QLatin1String("55");
        if ((status != QLatin1String(StatusEnviado) && status != QLatin1String(StatusCancelada)) || !nfe)
            return QStringLiteral("Você deve filtrar apenas NF-e modelo 55, enviadas e canceladas!");
    }
    return QString();
}

namespace {
QList<QPair<int, int>> numerosDaLista(const DataSet& lista)
{
    QList<QPair<int, int>> r;
    for (int i = 0; i < lista.recordCount(); ++i)
        r << qMakePair(lista.valueAt(i, kNumero).toInt(), lista.valueAt(i, QStringLiteral("serie")).toInt());
    return r;
}
} // namespace

TNF_Envio::TNF_Envio(TDM_NF_20& dm, TVorqNFe& nfe, TVorqNFeDANFeRL* danfe) : FDm(dm), FNFe(nfe), FDANFE(danfe) {}

void TNF_Envio::erro(const QString& t)
{
    if (MostrarErro)
        MostrarErro(t);
    else
        zel::ui::Dialogs::instance().error(t);
}

QString TNF_Envio::flag(const char* nome) const
{
    return texto(*FDm.CDS_Movimentacao_MP, QLatin1String(nome)).trimmed().toUpper();
}

int TNF_Envio::idNota() const { return FDm.CDS_Movimentacao_MP->value(kId).toInt(); }

void TNF_Envio::CarregaNota(int id)
{
    TDM_NF_20::Abrir(FDm.CDS_Movimentacao_MP, kId, id);
    TDM_NF_20::Abrir(FDm.CDS_Movimentacao_Itens, kId, id);
    TDM_NF_20::Abrir(FDm.CDS_Movimentacao_Parcelas, kId, id);
    DataSet& h = *FDm.CDS_Movimentacao_MP;
    const QVariant parte = h.isEmpty() ? QVariant() : h.value(QStringLiteral("id_cliente_fornecedor"));
    const QVariant transportadora = h.isEmpty() ? QVariant() : h.value(QStringLiteral("id_transportadora"));
    TDM_NF_20::Abrir(FDm.CDS_EnviaNota_Clientes, kId, parte);
    TDM_NF_20::Abrir(FDm.CDS_EnviaNota_Transportadores, kId, transportadora);
    for (DataSet* d : {FDm.CDS_Reboque, FDm.CDS_obsfisco, FDm.CDS_obscont})
        TDM_NF_20::Abrir(d, QStringLiteral("ip_produto"), id);
}

QString TNF_Envio::ModeloPainel() const
{
    const QString status = texto(*FDm.CDS_Movimentacao_MP, kStatus).trimmed();
    if (status == QLatin1String(StatusEnviado) || status == QLatin1String(StatusCancelada) ||
        status == QLatin1String("4"))
        return texto(*FDm.CDS_Movimentacao_MP, QStringLiteral("modelo")).trimmed();
    return Sistema_Global().PDadosParametros->F_nf_modelo.trimmed();
}

void TNF_Envio::ConfiguraComponenteNF()
{
    const TObj_DadosParametros& p = *Sistema_Global().PDadosParametros;
    TConfiguracoesNFe& c = FNFe.ConfiguracoesNFe();
    c.Certificados().SetNumeroSerie(p.F_nf_numero_certificado);
    if (FDANFE) {
        if (p.F_nf_formato_danfe == 0)
            FDANFE->SetTipoDANFE(tiRetrato);
        else if (p.F_nf_formato_danfe == 1)
            FDANFE->SetTipoDANFE(tiPaisagem);
        FDANFE->Logo.clear();
        FDANFE->NFeCancelada = false;
    }
    c.WebServices().SetUF(Sistema_Global().PDadosEmpresa->uf);
    if (p.F_nf_ambiente == 1)
        c.WebServices().SetAmbiente(taProducao);
    else if (p.F_nf_ambiente == 2)
        c.WebServices().SetAmbiente(taHomologacao);
    c.Geral().Salvar = true;
    c.Arquivos().Salvar = true;
    // Under the user's data folder: an installed program's folder may be read-only.
    c.Arquivos().SetPathSalvar(zel::sys::userDataFile(QStringLiteral("arquivos_nf/tmp")) + QLatin1Char('/'));
    c.WebServices().Visualizar = false;
    c.Geral().SetFormaEmissao(teNormal);
}

void TNF_Envio::NumeraNF()
{
    const TObj_DadosParametros& p = *Sistema_Global().PDadosParametros;
    const QString serie = QString::number(p.F_nf_serie);
    const QString ambiente = QString::number(p.F_nf_ambiente);
    const QString modelo = p.F_nf_modelo;
    const QString ufEmpresa = Sistema_Global().PDadosEmpresa->uf;
    DataSet& h = *FDm.CDS_Movimentacao_MP;
    DataSet& itens = *FDm.CDS_Movimentacao_Itens;
    Connection& c = Connection::shared();

    const int id = idNota();
    const QString fTipo = texto(h, QStringLiteral("f_tipo")).trimmed();
    const QVariant movimentaCaixa = h.findField(QStringLiteral("op_f_movimenta_caixa"))
                                        ? h.value(QStringLiteral("op_f_movimenta_caixa"))
                                        : QVariant();
    const QString emite = fTipo != QLatin1String(TipoEntrada) ? QStringLiteral("S")
                                                               : texto(h, QStringLiteral("op_f_emite_nota"));
    const QString calcIcms = flag("op_f_calc_icms");
    const QString ufParte = texto(*FDm.CDS_EnviaNota_Clientes, QStringLiteral("uf")).trimmed();

    zel::db::runUnit(c, [&] {
        // The parameter row is locked until the number is stored; a note numbered by another
        // send that is not authorised yet still holds its number.
        qint64 numero = TDM_NF_20::GetNumeracaoNF(serie, ambiente, modelo, c);
        const qint64 emCurso =
            Query::scalar(QStringLiteral("SELECT COALESCE(MAX(numero), 0) FROM nf_movimentacao WHERE f_emite_nota = 'S' "
                                         "AND serie = :serie AND ambiente = :ambiente AND modelo = :modelo "
                                         "AND id <> :id AND numero > 0 AND (status IS NULL OR status NOT IN ('1', '3'))"),
                          {{QStringLiteral("serie"), serie},
                           {QStringLiteral("ambiente"), ambiente},
                           {QStringLiteral("modelo"), modelo},
                           {kId, id}},
                          c)
                .toLongLong();
        if (emCurso >= numero)
            numero = emCurso + 1;

        h.edit();
        h.setValue(QStringLiteral("f_movimenta_financeiro"), movimentaCaixa);
        h.setValue(QStringLiteral("f_emite_nota"), emite);
        if (emite == QLatin1String("S"))
            h.setValue(kNumero, numero);
        const QDateTime agora = QDateTime::currentDateTime();
        h.setValue(QStringLiteral("data_emissao"), agora.date());
        h.setValue(QStringLiteral("data_saida"), agora.date());
        h.setValue(QStringLiteral("hora_saida"), agora.time());
        h.setValue(QStringLiteral("ambiente"), ambiente);
        h.setValue(QStringLiteral("modelo"), modelo);
        h.post();

        if (fTipo != QLatin1String(TipoSaida))
            return;
        const qint64 idCliente = h.value(QStringLiteral("id_cliente_fornecedor")).toLongLong();
        for (int i = 0; i < itens.recordCount(); ++i) {
            itens.moveTo(i);
            const QVariant idItem = itens.value(kId);
            BuscaProdutoNF(FDm, itens.value(QStringLiteral("id_produto")).toLongLong(), ufEmpresa, idCliente);
            // A party in another state takes the interstate CFOP (the product row's cfop_ext or the
            // operation's cfop_fora): the abroad CFOP is for a party abroad only, and an interstate
            // note with an export CFOP is refused by the tax authority.
            const bool mesmoEstado = ufParte == ufEmpresa;
            const bool exterior = ufParte == QLatin1String("EX");
            QVariant cfop;
            if (exterior)
                cfop = h.value(QStringLiteral("op_cfop_externo"));
            else if (calcIcms == QLatin1String("S"))
                cfop = texto(*FDm.CDS_EnviaNota_GetProduto, mesmoEstado ? QStringLiteral("cfop_int") : QStringLiteral("cfop_ext"));
            else
                cfop = h.value(mesmoEstado ? QStringLiteral("op_cfop_interno") : QStringLiteral("op_cfop_fora"));
            itens.edit();
            itens.setValue(QStringLiteral("id_cfop"), cfop.toString().trimmed().isEmpty() ? QVariant() : cfop);
            itens.post();
            itens.locate(kId, idItem);
        }
    });
}

bool TNF_Envio::AssinaNF()
{
    try {
        MontaNF(FDm, FNFe);
        ConfiguraComponenteNF();
        FNFe.NotasFiscais().Assinar();
        const QString chave = FNFe.NotasFiscais().Items(0).NFe().infNFe.ID.mid(3);
        DataSet& h = *FDm.CDS_Movimentacao_MP;
        zel::db::runUnit(Connection::shared(), [&] {
            h.edit();
            h.setValue(QStringLiteral("chave"), chave);
            h.post();
        });
        return true;
    } catch (const std::exception& e) {
        erro(QString::fromUtf8(e.what()));
        return false;
    }
}

int TNF_Envio::NovoLote()
{
    const int numero = FDm.CDS_Movimentacao_MP->value(kNumero).toInt();
    return zel::db::unit(Connection::shared(), [&] {
        Query::execute(QStringLiteral("INSERT INTO nf_lote (numero_nf, tmp) VALUES (:numero_nf, '')"),
                       {{QStringLiteral("numero_nf"), numero}});
        return Query::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
    });
}

bool TNF_Envio::EnviaNF()
{
    ConfiguraComponenteNF();
    int lote = 0;
    try {
        lote = NovoLote();
    } catch (const std::exception&) {
        lote = 0;
    }
    if (lote <= 0) {
        mensagem(QStringLiteral("Problemas em buscar numero do Lote! NF-e não foi enviada!"));
        return false;
    }
    try {
        return FNFe.Enviar(lote, false, false, false);
    } catch (const std::exception& e) {
        erro(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TNF_Envio::ConsultaNF()
{
    ConfiguraComponenteNF();
    try {
        FNFe.Consultar(QString());
        return true;
    } catch (const std::exception& e) {
        erro(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TNF_Envio::GravaXML_db(const QString& chave, const QByteArray& xml, int serie, int numero)
{
    try {
        zel::db::runUnit(Connection::shared(), [&] { TDM_NF_20::SetXml(chave, xml, numero, serie); });
        return getXML_db(numero, serie) == xml;
    } catch (const std::exception&) {
        return false;
    }
}

QByteArray TNF_Envio::getXML_db(int numero, int serie)
{
    return Query::scalar(QStringLiteral("SELECT xml_nf FROM nf_xml WHERE numero_nf = :numero AND serie = :serie"),
                         {{kNumero, numero}, {QStringLiteral("serie"), serie}})
        .toByteArray();
}

void TNF_Envio::LancaEstoque(bool estorno)
{
    DataSet& h = *FDm.CDS_Movimentacao_MP;
    DataSet& itens = *FDm.CDS_Movimentacao_Itens;
    const bool entrada = texto(h, QStringLiteral("f_tipo")).trimmed() == QLatin1String(TipoEntrada);
    const int idParte = h.value(QStringLiteral("id_cliente_fornecedor")).toInt();
    const int idNf = idNota();
    const TObj_DadosEmpresa& empresa = *Sistema_Global().PDadosEmpresa;
    Connection& c = Connection::shared();

    zel::db::runUnit(c, [&] {
        // Posting back a cancelled note moves the other way.
        const bool comoEntrada = entrada != estorno;
        const int tipo = tipoEstoque(comoEntrada ? QStringLiteral("Entrada") : QStringLiteral("Saida"), c);
        for (int i = 0; i < itens.recordCount(); ++i) {
            if (itens.valueAt(i, QStringLiteral("f_movimenta_estoque")).toString().trimmed().toUpper() !=
                QLatin1String("S"))
                continue;
            auto v = [&](const char* campo) { return itens.valueAt(i, QLatin1String(campo)).toDouble(); };
            const double quantidade = v("quantidade");
            double unitario = v("valor_unitario");
            if (entrada) {
                TTabelaPrecoCauculo calc;
                calc.zerar();
                calc.p_modalidade = empresa.p_modalidade;
                calc.p_pres_real = empresa.p_pres_real;
                calc.f_c_preco_bruto = v("valor_unitario");
                calc.f_c_desonto = porUnidade(v("desconto"), quantidade);
                calc.f_c_icms = porUnidade(v("valor_icms"), quantidade);
                calc.f_c_imc_st = porUnidade(v("valor_icms_st"), quantidade);
                calc.f_c_frete = porUnidade(v("frete"), quantidade);
                calc.f_c_ipi = porUnidade(v("valor_ipi"), quantidade);
                calc.v_pis = porUnidade(v("valor_pis"), quantidade);
                calc.v_cofins = porUnidade(v("valor_cofins"), quantidade);
                calc.f_c_outros_acrescimos = v("outras_despesas");
                unitario = calc.Calc_PrecoCusto();
            }
            const int idProduto = itens.valueAt(i, QStringLiteral("id_produto")).toInt();
            if (comoEntrada)
                TDM_NF_20::EstoqueBaixa(idProduto, quantidade, 0, unitario, 0, idParte, idNf, tipo);
            else
                TDM_NF_20::EstoqueBaixa(idProduto, 0, quantidade, 0, unitario, idParte, idNf, tipo);
        }
    });
}

void TNF_Envio::BaixaEstoqueNF(const QString&, const QString& atualizaEstoque)
{
    if (atualizaEstoque.trimmed().toUpper() != QLatin1String("S"))
        return;
    LancaEstoque(false);
}

bool TNF_Envio::GeraFinanceiroNF()
{
    DataSet& h = *FDm.CDS_Movimentacao_MP;
    const int id = idNota();
    try {
        int titulo = 0;
        zel::db::runUnit(Connection::shared(), [&] {
            auto col = [&](const char* n) { return h.value(QLatin1String(n)); };
            Query::execute(
                QStringLiteral("INSERT INTO contas_pagar_receber (emissao, id_cli_for, numero, id_documento, historico, "
                               "tipo_planocontas, id_vendedor, id_cat_centrocusto, id_centrocusto, tipo, tmp) VALUES "
                               "(:emissao, :id_cli_for, :numero, :id_documento, LEFT(:historico, 40), "
                               ":tipo_planocontas, :id_vendedor, :id_cat_centrocusto, :id_centrocusto, :tipo, ' ')"),
                {{QStringLiteral("emissao"), col("data_emissao")},
                 {QStringLiteral("id_cli_for"), col("id_cliente_fornecedor")},
                 {kNumero, col("numero").toString()},
                 {QStringLiteral("id_documento"), col("id_documento")},
                 {QStringLiteral("historico"), col("historico")},
                 {QStringLiteral("tipo_planocontas"), col("tipo_planocontas")},
                 {QStringLiteral("id_vendedor"), col("id_vendedor")},
                 {QStringLiteral("id_cat_centrocusto"), col("id_cat_centrocusto")},
                 {QStringLiteral("id_centrocusto"), col("id_centrocusto")},
                 {QStringLiteral("tipo"), texto(h, QStringLiteral("f_tipo")).trimmed() == QLatin1String(TipoEntrada)
                                              ? QStringLiteral("Despesa")
                                              : QStringLiteral("Receita")}});
            titulo = Query::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
            if (titulo <= 0)
                throw std::runtime_error("contas_pagar_receber");
            const QVariantMap p{{QStringLiteral("titulo"), titulo}, {kId, id}};
            Query::execute(QStringLiteral("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, "
                                          "id_documento, vencimento, valor, status, original) "
                                          "SELECT :titulo, numero, id_documento, vencimento, valor, 'Aberta', 'S' "
                                          "FROM nf_movimentacao_parcelas WHERE id_movimentacao = :id ORDER BY numero, id"),
                           p);
            TDM_NF_20::DeleteParcelas(id);
            Query::execute(QStringLiteral("UPDATE nf_movimentacao SET id_contas_pagar_receber = :titulo WHERE id = :id"), p);
        });
        FDm.CDS_Movimentacao_MP->refresh();
        FDm.CDS_Movimentacao_Parcelas->refresh();
        return true;
    } catch (const std::exception&) {
        mensagem(QStringLiteral("Não foi possivel criar contas a pagar e receber!"));
        return false;
    }
}

bool TNF_Envio::SalvarXML(int numero, int serie, const QString& arquivo)
{
    const QByteArray xml = getXML_db(numero, serie);
    if (xml.isEmpty() || arquivo.trimmed().isEmpty())
        return false;
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(xml);
    return f.commit();
}

void TNF_Envio::MarcaErro(const QString& texto)
{
    DataSet& h = *FDm.CDS_Movimentacao_MP;
    if (h.editing())
        h.cancel();
    zel::db::runUnit(Connection::shared(), [&] {
        h.edit();
        h.setValue(kStatus, QString::fromLatin1(StatusErroValidacao));
        h.setValue(kNumero, 0);
        h.post();
    });
    mensagem(texto);
}

void TNF_Envio::EnviarNFe()
{
    if (!ValidaNF(FDm))
        return;
    NumeraNF();
    DataSet& h = *FDm.CDS_Movimentacao_MP;
    const QString fTipo = texto(h, QStringLiteral("f_tipo")).trimmed();

    if (fTipo == QLatin1String(TipoEntrada) && texto(h, QStringLiteral("f_emite_nota")).trimmed().toUpper() != QLatin1String("S")) {
        zel::db::runUnit(Connection::shared(), [&] {
            h.edit();
            h.setValue(kStatus, QString::fromLatin1(StatusConfirmada));
            h.post();
        });
        BaixaEstoqueNF(fTipo, flag("op_f_atualiza_estoque"));
        if (flag("op_f_movimenta_caixa") == QLatin1String("S"))
            GeraFinanceiroNF();
        mensagem(QStringLiteral("Nf-e de entrada não emite NF! Altorizada com sucesso!"));
        return;
    }

    if (!AssinaNF()) {
        MarcaErro(QStringLiteral("Não foi possivel gerar o XML da NF-e!"));
        return;
    }
    if (!EnviaNF()) {
        MarcaErro(QStringLiteral("Nf-e não foi enviada!"));
        return;
    }
    // The receipt's protocol decides; it is stored before anything else can fail.
    TNFeRetRecepcao& retorno = FNFe.WebServices().Retorno();
    if (!StatusAutorizado(retorno.cStat)) {
        erro(QString::number(retorno.cStat) + QStringLiteral(" - ") + retorno.xMotivo);
        MarcaErro(QStringLiteral("Nf-e não foi enviada!"));
        return;
    }
    const QString protocolo = retorno.Protocolo;
    NotaFiscal& nota = FNFe.NotasFiscais().Items(0);
    // The authorisation's time starts the 24 hours in which the note may be cancelled.
    const QDateTime autorizada =
        nota.NFe().procNFe.dhRecbto.isValid() ? nota.NFe().procNFe.dhRecbto : QDateTime::currentDateTime();
    GravaXML_db(texto(h, QStringLiteral("chave")).trimmed(), nota.XMLAssinado(),
                h.value(QStringLiteral("serie")).toInt(), h.value(kNumero).toInt());
    zel::db::runUnit(Connection::shared(), [&] {
        h.edit();
        h.setValue(kStatus, QString::fromLatin1(StatusEnviado));
        h.setValue(QStringLiteral("protocologo_envio"), protocolo);
        h.setValue(QStringLiteral("data_autorizacao"), autorizada);
        h.post();
    });
    // Already authorised: a failed query only shows its error.
    ConsultaNF();
    mensagem(QStringLiteral("Nf-e foi consultade e altorizada com sucesso!"));
    BaixaEstoqueNF(fTipo, flag("op_f_atualiza_estoque"));
    if (flag("op_f_movimenta_caixa") == QLatin1String("S"))
        GeraFinanceiroNF();
    if (FNFe.DANFE()) {
        if (FDANFE) {
            FDANFE->NFeCancelada = false;
            FDANFE->ProtocoloNFe = protocolo;
        }
        FNFe.NotasFiscais().Imprimir();
    }
}

void TNF_Envio::EnviarNF1()
{
    if (!ValidaNF(FDm))
        return;
    NumeraNF();
    DataSet& h = *FDm.CDS_Movimentacao_MP;
    const QVariant movimentaCaixa = h.findField(QStringLiteral("op_f_movimenta_caixa"))
                                        ? h.value(QStringLiteral("op_f_movimenta_caixa"))
                                        : QVariant();
    zel::db::runUnit(Connection::shared(), [&] {
        h.edit();
        h.setValue(kStatus, QString::fromLatin1(StatusEnviado));
        h.setValue(QStringLiteral("f_movimenta_financeiro"), movimentaCaixa);
        h.post();
    });
    mensagem(QStringLiteral("Nf foi altorizada com sucesso!"));
    BaixaEstoqueNF(texto(h, QStringLiteral("f_tipo")), flag("op_f_atualiza_estoque"));
    if (flag("op_f_movimenta_caixa") == QLatin1String("S"))
        GeraFinanceiroNF();
    if (ImprimirNF1)
        ImprimirNF1(idNota());
}

bool TNF_Envio::SemDanfe() const
{
    if (texto(*FDm.CDS_Movimentacao_MP, kStatus).trimmed() != QLatin1String(StatusConfirmada))
        return false;
    mensagem(QStringLiteral("Esta nota não possui DANFE!"));
    return true;
}

void TNF_Envio::CarregarXMLs(const QList<QPair<int, int>>& numeroSerie)
{
    ConfiguraComponenteNF();
    TNotasFiscais& notas = FNFe.NotasFiscais();
    notas.Clear();
    for (const auto& [numero, serie] : numeroSerie) {
        const QByteArray xml = getXML_db(numero, serie);
        if (!xml.isEmpty())
            notas.LoadFromString(QString::fromUtf8(xml));
    }
}

int TNF_Envio::SalvarTodosXML(const DataSet& lista, const QString& pasta)
{
    if (pasta.trimmed().isEmpty())
        return 0;
    int gravados = 0;
    for (int i = 0; i < lista.recordCount(); ++i) {
        // The key names the file: its capital letters and digits, inside the chosen folder.
        const QString chave = vorq::FiltrarChave(lista.valueAt(i, QStringLiteral("chave")).toString());
        if (chave.isEmpty())
            continue;
        if (SalvarXML(lista.valueAt(i, kNumero).toInt(), lista.valueAt(i, QStringLiteral("serie")).toInt(),
                      QDir(pasta).filePath(chave + QStringLiteral(".xml"))))
            ++gravados;
    }
    return gravados;
}

void TNF_Envio::ImprimirTodos(const DataSet& lista)
{
    CarregarXMLs(numerosDaLista(lista));
    if (FDANFE)
        FDANFE->NFeCancelada = false;
    if (FNFe.NotasFiscais().Count() > 0)
        FNFe.NotasFiscais().Imprimir();
}

void TNF_Envio::SalvarTodosPDF(const DataSet& lista, const QString& pasta)
{
    if (pasta.trimmed().isEmpty() || !FDANFE)
        return;
    CarregarXMLs(numerosDaLista(lista));
    FDANFE->NFeCancelada = false;
    FDANFE->SetPathPDF(pasta);
    if (FNFe.NotasFiscais().Count() > 0)
        FNFe.NotasFiscais().ImprimirPDF();
}

void TNF_Envio::ImprimirDanfe()
{
    if (SemDanfe())
        return;
    DataSet& h = *FDm.CDS_Movimentacao_MP;
    CarregarXMLs({{h.value(kNumero).toInt(), h.value(QStringLiteral("serie")).toInt()}});
    const bool cancelada = texto(h, kStatus).trimmed() == QLatin1String(StatusCancelada);
    if (FDANFE) {
        FDANFE->NFeCancelada = cancelada;
        FDANFE->ProtocoloNFe = texto(h, cancelada ? QStringLiteral("protocologo_cancelamento")
                                                  : QStringLiteral("protocologo_envio"));
    }
    FNFe.NotasFiscais().Imprimir();
}

QString TNF_Envio::SalvarDanfePDF(const QString& pasta)
{
    if (SemDanfe() || pasta.trimmed().isEmpty())
        return QString();
    DataSet& h = *FDm.CDS_Movimentacao_MP;
    CarregarXMLs({{h.value(kNumero).toInt(), h.value(QStringLiteral("serie")).toInt()}});
    if (FNFe.NotasFiscais().Count() == 0 || !FDANFE)
        return QString();
    FDANFE->NFeCancelada = texto(h, kStatus).trimmed() == QLatin1String(StatusCancelada);
    FDANFE->SetPathPDF(pasta);
    FNFe.NotasFiscais().ImprimirPDF();
    return QDir(FDANFE->PathPDF()).filePath(FNFe.NotasFiscais().Items(0).NumID() + QStringLiteral("-nfe.pdf"));
}

bool TNF_Envio::SalvarXMLNota(const QString& arquivo)
{
    if (SemDanfe())
        return false;
    DataSet& h = *FDm.CDS_Movimentacao_MP;
    return SalvarXML(h.value(kNumero).toInt(), h.value(QStringLiteral("serie")).toInt(), arquivo);
}

QString TNF_Envio::EnviarEmail(const QString& para)
{
    DataSet& h = *FDm.CDS_Movimentacao_MP;
    ConfiguraComponenteNF();
    CarregarXMLs({{h.value(kNumero).toInt(), h.value(QStringLiteral("serie")).toInt()}});
    NotaFiscal& nota = FNFe.NotasFiscais().Items(0);
    auto* mail = dynamic_cast<TVorqMailSmtp*>(FNFe.MAIL);
    if (!mail)
        throw EVorqNFeException(QStringLiteral("Componente VorqMail não associado"));
    if (FDANFE) {
        FDANFE->NFeCancelada = texto(h, kStatus).trimmed() == QLatin1String(StatusCancelada);
        FDANFE->SetPathPDF(zel::sys::userDataFile(QStringLiteral("arquivos_nf/pdf")));
    }

    const TObj_DadosParametros& p = *Sistema_Global().PDadosParametros;
    zel::net::SmtpMailer& s = mail->Smtp;
    s.host = p.F_nf_host.trimmed();
    bool ok = false;
    const int porta = p.f_nf_porta.trimmed().toInt(&ok);
    s.porta = ok && porta > 0 ? porta : 587;
    s.usuario = p.F_nf_email.trimmed();
    // The stored password is enciphered with the settings cipher.
    s.senha = p.f_nf_senha.isEmpty() ? QString() : TUtil::Codifica(QStringLiteral("D"), p.f_nf_senha);
    s.remetente = s.usuario;
    s.nomeRemetente = p.f_nf_nome;
    // Never in clear: implicit TLS for a secure server, STARTTLS required otherwise.
    s.tlsImplicito = p.f_nf_smtp_seguro.trimmed().toUpper() == QLatin1String("S");
    s.caBundle = DM_Bd().Configuracao().emailArquivoCa;
    s.html = true;

    QStringList copia;
    if (!p.F_nf_email.trimmed().isEmpty())
        copia << p.F_nf_email.trimmed();
    const QStringList linhas = p.F_nf_emailhtml.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    try {
        nota.EnviarEmail(para.trimmed(), p.f_nf_emailassunto, linhas, FDANFE != nullptr, &copia);
    } catch (...) {
        s.senha.clear();
        throw;
    }
    // The password does not stay in the component after the message.
    s.senha.clear();
    return mail->Enviado();
}

void TNF_Envio::CancelaNF(const std::function<FCancelamento()>& justificativa)
{
    DataSet& h = *FDm.CDS_Movimentacao_MP;
    if (texto(h, kStatus).trimmed() != QLatin1String(StatusEnviado)) {
        mensagem(QStringLiteral("Você deve cancelar somentes NF-e enviadas!"));
        return;
    }
    if (texto(h, QStringLiteral("modelo")).trimmed() != QLatin1String("55")) {
        mensagem(QStringLiteral("Você deve cancelar somentes NF-e!"));
        return;
    }
    // The authorisation's own time when the note has it; a note sent before it was kept counts
    // from the start of its day of issue (it cannot have been authorised earlier), so the limit
    // is never later than the authority's.
    QDateTime autorizacao = h.value(QStringLiteral("data_autorizacao")).toDateTime();
    if (!autorizacao.isValid())
        autorizacao = h.value(QStringLiteral("data_emissao")).toDate().startOfDay();
    if (!DentroDoPrazoCancelamento(autorizacao, Agora())) {
        mensagem(QStringLiteral("Prazo limite de cancelamento é de 24 horas!"));
        return;
    }
    const FCancelamento resposta = justificativa ? justificativa() : FCancelamento{};
    if (!resposta.f_retorno) {
        mensagem(QStringLiteral("Cancelamento da NF-e não foi realizado!"));
        return;
    }

    int lote = 0;
    try {
        CarregarXMLs({{h.value(kNumero).toInt(), h.value(QStringLiteral("serie")).toInt()}});
        lote = NovoLote();
        TEventoNFe& ev = FNFe.EventoNFe();
        ev.Evento.Clear();
        ev.idLote = lote;
        TInfEvento& e = ev.Evento.Add().InfEvento;
        e.chNFe = texto(h, QStringLiteral("chave")).trimmed();
        e.CNPJ = vorq::SemMarcas(Sistema_Global().PDadosEmpresa->cnpj);
        e.dhEvento = QDateTime::currentDateTime();
        e.tpEvento = teCancelamento;
        e.detEvento.nProt = texto(h, QStringLiteral("protocologo_envio")).trimmed();
        e.detEvento.xJust = resposta.f_motivo;
    } catch (const std::exception& ex) {
        erro(QString::fromUtf8(ex.what()));
        return;
    }

    try {
        FNFe.EnviarEvento(lote);
    } catch (const std::exception& ex) {
        erro(QString::fromUtf8(ex.what()));
        return;
    }
    TNFeEnvEvento& envio = FNFe.WebServices().EnvEvento();
    auto& ret = envio.EventoRetorno().retEvento;
    if (ret.Count() == 0) {
        erro(QString::number(envio.cStat) + QStringLiteral(" - ") + envio.xMotivo);
        return;
    }
    const TRetInfEvento& r = ret[0].RetInfEvento;
    if (r.cStat != 135 && r.cStat != 155) {
        erro(QString::number(r.cStat) + QStringLiteral(" - ") + r.xMotivo);
        return;
    }
    // Registered: the protocol is stored with the note, its instalments cancelled and its stock
    // posted back, all or nothing.
    const int id = idNota();
    const int titulo = h.value(QStringLiteral("id_contas_pagar_receber")).toInt();
    QStringList pagas;
    zel::db::runUnit(Connection::shared(), [&] {
        Query::execute(QStringLiteral("UPDATE nf_movimentacao SET status = '3', protocologo_cancelamento = :protocolo "
                                      "WHERE id = :id"),
                       {{QStringLiteral("protocolo"), r.nProt}, {kId, id}});
        if (titulo > 0)
            pagas = TDM_NF_20::CaixaCancela(titulo);
        if (flag("op_f_atualiza_estoque") == QLatin1String("S"))
            LancaEstoque(true);
    });
    h.refresh();
    QString texto = QString::number(r.cStat) + QStringLiteral(" - ") + r.xMotivo;
    if (!pagas.isEmpty())
        texto += QStringLiteral("\r\rAs parcelas abaixo já estavam pagas e continuam com o pagamento registrado: %1.\r"
                                "Faça o estorno ou a devolução ao cliente, se for o caso.")
                     .arg(pagas.join(QStringLiteral(", ")));
    mensagem(texto);
}

} // namespace nf20
