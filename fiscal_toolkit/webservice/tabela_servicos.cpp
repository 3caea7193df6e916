// Web-service address table carried by the program (used when no ini file lies beside it).
#include "fiscal_toolkit/webservice/vorq_dfe.h"

namespace vorq {

namespace {

const char* const kVorqNFeServicos = R"INI(; Web-service addresses of the electronic invoice, by model, state and environment.
; Keys: service name + "_" + version; "Usar" names the section read when this one has no address.

[NFe_AC_P]
Usar=NFe_SVRS_P

[NFe_AL_P]
Usar=NFe_SVRS_P

[NFe_AM_P]
NfeStatusServico_3.10=https://nfe.sefaz.am.gov.br/services2/services/NfeStatusServico2
NfeAutorizacao_3.10=https://nfe.sefaz.am.gov.br/services2/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfe.sefaz.am.gov.br/services2/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfe.sefaz.am.gov.br/services2/services/NfeConsulta2
NfeInutilizacao_3.10=https://nfe.sefaz.am.gov.br/services2/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfe.sefaz.am.gov.br/services2/services/RecepcaoEvento
NfeStatusServico_4.00=https://nfe.sefaz.am.gov.br/services2/services/NFeStatusServico4
NFeAutorizacao_4.00=https://nfe.sefaz.am.gov.br/services2/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfe.sefaz.am.gov.br/services2/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfe.sefaz.am.gov.br/services2/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfe.sefaz.am.gov.br/services2/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfe.sefaz.am.gov.br/services2/services/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://nfe.sefaz.am.gov.br/services2/services/CadConsultaCadastro4

[NFe_AP_P]
Usar=NFe_SVRS_P

[NFe_BA_P]
NfeStatusServico_3.10=https://nfe.sefaz.ba.gov.br/webservices/NfeStatusServico2/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://nfe.sefaz.ba.gov.br/webservices/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://nfe.sefaz.ba.gov.br/webservices/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfe.sefaz.ba.gov.br/webservices/NfeConsulta2/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://nfe.sefaz.ba.gov.br/webservices/NfeInutilizacao2/NfeInutilizacao2.asmx
RecepcaoEvento_1.00=https://nfe.sefaz.ba.gov.br/webservices/RecepcaoEvento/RecepcaoEvento.asmx
NfeStatusServico_4.00=https://nfe.sefaz.ba.gov.br/webservices/NFeStatusServico4/NFeStatusServico4.asmx
NFeAutorizacao_4.00=https://nfe.sefaz.ba.gov.br/webservices/NFeAutorizacao4/NFeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://nfe.sefaz.ba.gov.br/webservices/NFeRetAutorizacao4/NFeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://nfe.sefaz.ba.gov.br/webservices/NFeConsultaProtocolo4/NFeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://nfe.sefaz.ba.gov.br/webservices/NFeInutilizacao4/NFeInutilizacao4.asmx
RecepcaoEvento_4.00=https://nfe.sefaz.ba.gov.br/webservices/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx
NfeConsultaCadastro_4.00=https://nfe.sefaz.ba.gov.br/webservices/CadConsultaCadastro4/CadConsultaCadastro4.asmx

[NFe_CE_P]
NfeStatusServico_3.10=https://nfe.sefaz.ce.gov.br/nfe4/services/NfeStatusServico2
NfeAutorizacao_3.10=https://nfe.sefaz.ce.gov.br/nfe4/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfe.sefaz.ce.gov.br/nfe4/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfe.sefaz.ce.gov.br/nfe4/services/NfeConsulta2
NfeInutilizacao_3.10=https://nfe.sefaz.ce.gov.br/nfe4/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfe.sefaz.ce.gov.br/nfe4/services/RecepcaoEvento
NfeStatusServico_4.00=https://nfe.sefaz.ce.gov.br/nfe4/services/NFeStatusServico4
NFeAutorizacao_4.00=https://nfe.sefaz.ce.gov.br/nfe4/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfe.sefaz.ce.gov.br/nfe4/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfe.sefaz.ce.gov.br/nfe4/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfe.sefaz.ce.gov.br/nfe4/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfe.sefaz.ce.gov.br/nfe4/services/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://nfe.sefaz.ce.gov.br/nfe4/services/CadConsultaCadastro4

[NFe_DF_P]
Usar=NFe_SVRS_P

[NFe_ES_P]
Usar=NFe_SVRS_P
NfeConsultaCadastro_4.00=https://app.sefaz.es.gov.br/ws/cadconsultacadastro4.asmx

[NFe_GO_P]
NfeStatusServico_3.10=https://nfe.sefaz.go.gov.br/nfe/services/NfeStatusServico2
NfeAutorizacao_3.10=https://nfe.sefaz.go.gov.br/nfe/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfe.sefaz.go.gov.br/nfe/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfe.sefaz.go.gov.br/nfe/services/NfeConsulta2
NfeInutilizacao_3.10=https://nfe.sefaz.go.gov.br/nfe/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfe.sefaz.go.gov.br/nfe/services/RecepcaoEvento
NfeStatusServico_4.00=https://nfe.sefaz.go.gov.br/nfe/services/NFeStatusServico4
NFeAutorizacao_4.00=https://nfe.sefaz.go.gov.br/nfe/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfe.sefaz.go.gov.br/nfe/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfe.sefaz.go.gov.br/nfe/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfe.sefaz.go.gov.br/nfe/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfe.sefaz.go.gov.br/nfe/services/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://nfe.sefaz.go.gov.br/nfe/services/CadConsultaCadastro4

[NFe_MA_P]
Usar=NFe_SVAN_P
NfeConsultaCadastro_4.00=https://sistemas.sefaz.ma.gov.br/wscadastro/CadConsultaCadastro4

[NFe_MG_P]
NfeStatusServico_3.10=https://nfe.fazenda.mg.gov.br/nfe2/services/NfeStatusServico2
NfeAutorizacao_3.10=https://nfe.fazenda.mg.gov.br/nfe2/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfe.fazenda.mg.gov.br/nfe2/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfe.fazenda.mg.gov.br/nfe2/services/NfeConsulta2
NfeInutilizacao_3.10=https://nfe.fazenda.mg.gov.br/nfe2/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfe.fazenda.mg.gov.br/nfe2/services/RecepcaoEvento
NfeStatusServico_4.00=https://nfe.fazenda.mg.gov.br/nfe2/services/NFeStatusServico4
NFeAutorizacao_4.00=https://nfe.fazenda.mg.gov.br/nfe2/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfe.fazenda.mg.gov.br/nfe2/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfe.fazenda.mg.gov.br/nfe2/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfe.fazenda.mg.gov.br/nfe2/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfe.fazenda.mg.gov.br/nfe2/services/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://nfe.fazenda.mg.gov.br/nfe2/services/CadConsultaCadastro4

[NFe_MS_P]
NfeStatusServico_3.10=https://nfe.sefaz.ms.gov.br/ws/NfeStatusServico2
NfeAutorizacao_3.10=https://nfe.sefaz.ms.gov.br/ws/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfe.sefaz.ms.gov.br/ws/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfe.sefaz.ms.gov.br/ws/NfeConsulta2
NfeInutilizacao_3.10=https://nfe.sefaz.ms.gov.br/ws/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfe.sefaz.ms.gov.br/ws/RecepcaoEvento
NfeStatusServico_4.00=https://nfe.sefaz.ms.gov.br/ws/NFeStatusServico4
NFeAutorizacao_4.00=https://nfe.sefaz.ms.gov.br/ws/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfe.sefaz.ms.gov.br/ws/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfe.sefaz.ms.gov.br/ws/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfe.sefaz.ms.gov.br/ws/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfe.sefaz.ms.gov.br/ws/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://nfe.sefaz.ms.gov.br/ws/CadConsultaCadastro4

[NFe_MT_P]
NfeStatusServico_3.10=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NfeStatusServico2
NfeAutorizacao_3.10=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NfeConsulta2
NfeInutilizacao_3.10=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/RecepcaoEvento
NfeStatusServico_4.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NFeStatusServico4
NFeAutorizacao_4.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/CadConsultaCadastro4

[NFe_PA_P]
Usar=NFe_SVAN_P

[NFe_PB_P]
Usar=NFe_SVRS_P

[NFe_PE_P]
NfeStatusServico_3.10=https://nfe.sefaz.pe.gov.br/nfe-service/services/NfeStatusServico2
NfeAutorizacao_3.10=https://nfe.sefaz.pe.gov.br/nfe-service/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfe.sefaz.pe.gov.br/nfe-service/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfe.sefaz.pe.gov.br/nfe-service/services/NfeConsulta2
NfeInutilizacao_3.10=https://nfe.sefaz.pe.gov.br/nfe-service/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfe.sefaz.pe.gov.br/nfe-service/services/RecepcaoEvento
NfeStatusServico_4.00=https://nfe.sefaz.pe.gov.br/nfe-service/services/NFeStatusServico4
NFeAutorizacao_4.00=https://nfe.sefaz.pe.gov.br/nfe-service/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfe.sefaz.pe.gov.br/nfe-service/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfe.sefaz.pe.gov.br/nfe-service/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfe.sefaz.pe.gov.br/nfe-service/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfe.sefaz.pe.gov.br/nfe-service/services/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://nfe.sefaz.pe.gov.br/nfe-service/services/CadConsultaCadastro4

[NFe_PI_P]
Usar=NFe_SVRS_P

[NFe_PR_P]
NfeStatusServico_3.10=https://nfe.sefa.pr.gov.br/nfe/NfeStatusServico2
NfeAutorizacao_3.10=https://nfe.sefa.pr.gov.br/nfe/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfe.sefa.pr.gov.br/nfe/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfe.sefa.pr.gov.br/nfe/NfeConsulta2
NfeInutilizacao_3.10=https://nfe.sefa.pr.gov.br/nfe/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfe.sefa.pr.gov.br/nfe/RecepcaoEvento
NfeStatusServico_4.00=https://nfe.sefa.pr.gov.br/nfe/NFeStatusServico4
NFeAutorizacao_4.00=https://nfe.sefa.pr.gov.br/nfe/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfe.sefa.pr.gov.br/nfe/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfe.sefa.pr.gov.br/nfe/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfe.sefa.pr.gov.br/nfe/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfe.sefa.pr.gov.br/nfe/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://nfe.sefa.pr.gov.br/nfe/CadConsultaCadastro4

[NFe_RJ_P]
Usar=NFe_SVRS_P

[NFe_RN_P]
Usar=NFe_SVRS_P

[NFe_RO_P]
Usar=NFe_SVRS_P

[NFe_RR_P]
Usar=NFe_SVRS_P

[NFe_RS_P]
NfeStatusServico_3.10=https://nfe.sefazrs.rs.gov.br/ws/NfeStatusServico2/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://nfe.sefazrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://nfe.sefazrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfe.sefazrs.rs.gov.br/ws/NfeConsulta2/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://nfe.sefazrs.rs.gov.br/ws/NfeInutilizacao2/NfeInutilizacao2.asmx
RecepcaoEvento_1.00=https://nfe.sefazrs.rs.gov.br/ws/RecepcaoEvento/RecepcaoEvento.asmx
NfeStatusServico_4.00=https://nfe.sefazrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx
NFeAutorizacao_4.00=https://nfe.sefazrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://nfe.sefazrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://nfe.sefazrs.rs.gov.br/ws/NfeConsultaProtocolo/NfeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://nfe.sefazrs.rs.gov.br/ws/NfeInutilizacao/NfeInutilizacao4.asmx
RecepcaoEvento_4.00=https://nfe.sefazrs.rs.gov.br/ws/NfeRecepcaoEvento/NfeRecepcaoEvento4.asmx
NfeConsultaCadastro_4.00=https://nfe.sefazrs.rs.gov.br/ws/CadConsultaCadastro/CadConsultaCadastro4.asmx

[NFe_SC_P]
Usar=NFe_SVRS_P

[NFe_SE_P]
Usar=NFe_SVRS_P

[NFe_SP_P]
NfeStatusServico_3.10=https://nfe.fazenda.sp.gov.br/ws/nfestatusservico2.asmx
NfeAutorizacao_3.10=https://nfe.fazenda.sp.gov.br/ws/nfeautorizacao.asmx
NfeRetAutorizacao_3.10=https://nfe.fazenda.sp.gov.br/ws/nferetautorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfe.fazenda.sp.gov.br/ws/nfeconsulta2.asmx
NfeInutilizacao_3.10=https://nfe.fazenda.sp.gov.br/ws/nfeinutilizacao2.asmx
RecepcaoEvento_1.00=https://nfe.fazenda.sp.gov.br/ws/recepcaoevento.asmx
NfeStatusServico_4.00=https://nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx
NFeAutorizacao_4.00=https://nfe.fazenda.sp.gov.br/ws/nfeautorizacao4.asmx
NFeRetAutorizacao_4.00=https://nfe.fazenda.sp.gov.br/ws/nferetautorizacao4.asmx
NfeConsultaProtocolo_4.00=https://nfe.fazenda.sp.gov.br/ws/nfeconsultaprotocolo4.asmx
NfeInutilizacao_4.00=https://nfe.fazenda.sp.gov.br/ws/nfeinutilizacao4.asmx
RecepcaoEvento_4.00=https://nfe.fazenda.sp.gov.br/ws/nferecepcaoevento4.asmx
NfeConsultaCadastro_4.00=https://nfe.fazenda.sp.gov.br/ws/cadconsultacadastro4.asmx

[NFe_TO_P]
Usar=NFe_SVRS_P

[NFe_SVAN_P]
NfeStatusServico_3.10=https://www.sefazvirtual.fazenda.gov.br/NfeStatusServico2/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://www.sefazvirtual.fazenda.gov.br/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://www.sefazvirtual.fazenda.gov.br/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://www.sefazvirtual.fazenda.gov.br/NfeConsulta2/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://www.sefazvirtual.fazenda.gov.br/NfeInutilizacao2/NfeInutilizacao2.asmx
RecepcaoEvento_1.00=https://www.sefazvirtual.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx
NfeStatusServico_4.00=https://www.sefazvirtual.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx
NFeAutorizacao_4.00=https://www.sefazvirtual.fazenda.gov.br/NFeAutorizacao4/NFeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://www.sefazvirtual.fazenda.gov.br/NFeRetAutorizacao4/NFeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://www.sefazvirtual.fazenda.gov.br/NFeConsultaProtocolo4/NFeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://www.sefazvirtual.fazenda.gov.br/NFeInutilizacao4/NFeInutilizacao4.asmx
RecepcaoEvento_4.00=https://www.sefazvirtual.fazenda.gov.br/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx

[NFe_SVRS_P]
NfeStatusServico_3.10=https://nfe.svrs.rs.gov.br/ws/NfeStatusServico2/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://nfe.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfe.svrs.rs.gov.br/ws/NfeConsulta2/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://nfe.svrs.rs.gov.br/ws/NfeInutilizacao2/NfeInutilizacao2.asmx
RecepcaoEvento_1.00=https://nfe.svrs.rs.gov.br/ws/RecepcaoEvento/RecepcaoEvento.asmx
NfeStatusServico_4.00=https://nfe.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx
NFeAutorizacao_4.00=https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://nfe.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://nfe.svrs.rs.gov.br/ws/NfeConsultaProtocolo/NfeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://nfe.svrs.rs.gov.br/ws/NfeInutilizacao/NfeInutilizacao4.asmx
RecepcaoEvento_4.00=https://nfe.svrs.rs.gov.br/ws/NfeRecepcaoEvento/NfeRecepcaoEvento4.asmx
NfeConsultaCadastro_4.00=https://nfe.svrs.rs.gov.br/ws/CadConsultaCadastro/CadConsultaCadastro4.asmx

[NFe_SVC-AN_P]
NfeStatusServico_3.10=https://www.svc.fazenda.gov.br/NfeStatusServico2/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://www.svc.fazenda.gov.br/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://www.svc.fazenda.gov.br/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://www.svc.fazenda.gov.br/NfeConsulta2/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://www.svc.fazenda.gov.br/NfeInutilizacao2/NfeInutilizacao2.asmx
RecepcaoEvento_1.00=https://www.svc.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx
NfeStatusServico_4.00=https://www.svc.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx
NFeAutorizacao_4.00=https://www.svc.fazenda.gov.br/NFeAutorizacao4/NFeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://www.svc.fazenda.gov.br/NFeRetAutorizacao4/NFeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://www.svc.fazenda.gov.br/NFeConsultaProtocolo4/NFeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://www.svc.fazenda.gov.br/NFeInutilizacao4/NFeInutilizacao4.asmx
RecepcaoEvento_4.00=https://www.svc.fazenda.gov.br/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx

[NFe_SVC-RS_P]
NfeStatusServico_3.10=https://nfe.svrs.rs.gov.br/ws/NfeStatusServico2/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://nfe.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfe.svrs.rs.gov.br/ws/NfeConsulta2/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://nfe.svrs.rs.gov.br/ws/NfeInutilizacao2/NfeInutilizacao2.asmx
RecepcaoEvento_1.00=https://nfe.svrs.rs.gov.br/ws/RecepcaoEvento/RecepcaoEvento.asmx
NfeStatusServico_4.00=https://nfe.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx
NFeAutorizacao_4.00=https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://nfe.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://nfe.svrs.rs.gov.br/ws/NfeConsultaProtocolo/NfeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://nfe.svrs.rs.gov.br/ws/NfeInutilizacao/NfeInutilizacao4.asmx
RecepcaoEvento_4.00=https://nfe.svrs.rs.gov.br/ws/NfeRecepcaoEvento/NfeRecepcaoEvento4.asmx

[NFe_AN_P]
RecepcaoEvento_1.00=https://www.nfe.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx
RecepcaoEvento_4.00=https://www.nfe.fazenda.gov.br/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx
NFeDistribuicaoDFe_1.01=https://www1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx
NfeConsultaDest_1.01=https://www.nfe.fazenda.gov.br/NFeConsultaDest/NFeConsultaDest.asmx
NfeDownloadNF_1.00=https://www.nfe.fazenda.gov.br/NfeDownloadNF/NfeDownloadNF.asmx

[NFe_AC_H]
Usar=NFe_SVRS_H

[NFe_AL_H]
Usar=NFe_SVRS_H

[NFe_AM_H]
NfeStatusServico_3.10=https://homnfe.sefaz.am.gov.br/services2/services/NfeStatusServico2
NfeAutorizacao_3.10=https://homnfe.sefaz.am.gov.br/services2/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://homnfe.sefaz.am.gov.br/services2/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://homnfe.sefaz.am.gov.br/services2/services/NfeConsulta2
NfeInutilizacao_3.10=https://homnfe.sefaz.am.gov.br/services2/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://homnfe.sefaz.am.gov.br/services2/services/RecepcaoEvento
NfeStatusServico_4.00=https://homnfe.sefaz.am.gov.br/services2/services/NFeStatusServico4
NFeAutorizacao_4.00=https://homnfe.sefaz.am.gov.br/services2/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://homnfe.sefaz.am.gov.br/services2/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://homnfe.sefaz.am.gov.br/services2/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://homnfe.sefaz.am.gov.br/services2/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://homnfe.sefaz.am.gov.br/services2/services/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://homnfe.sefaz.am.gov.br/services2/services/CadConsultaCadastro4

[NFe_AP_H]
Usar=NFe_SVRS_H

[NFe_BA_H]
NfeStatusServico_3.10=https://hnfe.sefaz.ba.gov.br/webservices/NfeStatusServico2/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://hnfe.sefaz.ba.gov.br/webservices/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://hnfe.sefaz.ba.gov.br/webservices/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://hnfe.sefaz.ba.gov.br/webservices/NfeConsulta2/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://hnfe.sefaz.ba.gov.br/webservices/NfeInutilizacao2/NfeInutilizacao2.asmx
RecepcaoEvento_1.00=https://hnfe.sefaz.ba.gov.br/webservices/RecepcaoEvento/RecepcaoEvento.asmx
NfeStatusServico_4.00=https://hnfe.sefaz.ba.gov.br/webservices/NFeStatusServico4/NFeStatusServico4.asmx
NFeAutorizacao_4.00=https://hnfe.sefaz.ba.gov.br/webservices/NFeAutorizacao4/NFeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://hnfe.sefaz.ba.gov.br/webservices/NFeRetAutorizacao4/NFeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://hnfe.sefaz.ba.gov.br/webservices/NFeConsultaProtocolo4/NFeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://hnfe.sefaz.ba.gov.br/webservices/NFeInutilizacao4/NFeInutilizacao4.asmx
RecepcaoEvento_4.00=https://hnfe.sefaz.ba.gov.br/webservices/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx
NfeConsultaCadastro_4.00=https://hnfe.sefaz.ba.gov.br/webservices/CadConsultaCadastro4/CadConsultaCadastro4.asmx

[NFe_CE_H]
NfeStatusServico_3.10=https://nfeh.sefaz.ce.gov.br/nfe4/services/NfeStatusServico2
NfeAutorizacao_3.10=https://nfeh.sefaz.ce.gov.br/nfe4/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfeh.sefaz.ce.gov.br/nfe4/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfeh.sefaz.ce.gov.br/nfe4/services/NfeConsulta2
NfeInutilizacao_3.10=https://nfeh.sefaz.ce.gov.br/nfe4/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/RecepcaoEvento
NfeStatusServico_4.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/NFeStatusServico4
NFeAutorizacao_4.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/CadConsultaCadastro4

[NFe_DF_H]
Usar=NFe_SVRS_H

[NFe_ES_H]
Usar=NFe_SVRS_H
NfeConsultaCadastro_4.00=https://homologacao.sefaz.es.gov.br/ws/cadconsultacadastro4.asmx

[NFe_GO_H]
NfeStatusServico_3.10=https://homolog.sefaz.go.gov.br/nfe/services/NfeStatusServico2
NfeAutorizacao_3.10=https://homolog.sefaz.go.gov.br/nfe/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://homolog.sefaz.go.gov.br/nfe/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://homolog.sefaz.go.gov.br/nfe/services/NfeConsulta2
NfeInutilizacao_3.10=https://homolog.sefaz.go.gov.br/nfe/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://homolog.sefaz.go.gov.br/nfe/services/RecepcaoEvento
NfeStatusServico_4.00=https://homolog.sefaz.go.gov.br/nfe/services/NFeStatusServico4
NFeAutorizacao_4.00=https://homolog.sefaz.go.gov.br/nfe/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://homolog.sefaz.go.gov.br/nfe/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://homolog.sefaz.go.gov.br/nfe/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://homolog.sefaz.go.gov.br/nfe/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://homolog.sefaz.go.gov.br/nfe/services/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://homolog.sefaz.go.gov.br/nfe/services/CadConsultaCadastro4

[NFe_MA_H]
Usar=NFe_SVAN_H
NfeConsultaCadastro_2.0=https://sistemas-hom.sefaz.ma.gov.br/wscadastro/CadConsultaCadastro4

[NFe_MG_H]
NfeStatusServico_3.10=https://hnfe.fazenda.mg.gov.br/nfe2/services/NfeStatusServico2
NfeAutorizacao_3.10=https://hnfe.fazenda.mg.gov.br/nfe2/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://hnfe.fazenda.mg.gov.br/nfe2/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://hnfe.fazenda.mg.gov.br/nfe2/services/NfeConsulta2
NfeInutilizacao_3.10=https://hnfe.fazenda.mg.gov.br/nfe2/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://hnfe.fazenda.mg.gov.br/nfe2/services/RecepcaoEvento
NfeStatusServico_4.00=https://hnfe.fazenda.mg.gov.br/nfe2/services/NFeStatusServico4
NFeAutorizacao_4.00=https://hnfe.fazenda.mg.gov.br/nfe2/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://hnfe.fazenda.mg.gov.br/nfe2/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://hnfe.fazenda.mg.gov.br/nfe2/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://hnfe.fazenda.mg.gov.br/nfe2/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://hnfe.fazenda.mg.gov.br/nfe2/services/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://hnfe.fazenda.mg.gov.br/nfe2/services/CadConsultaCadastro4

[NFe_MS_H]
NfeStatusServico_3.10=https://hom.nfe.sefaz.ms.gov.br/ws/NfeStatusServico2
NfeAutorizacao_3.10=https://hom.nfe.sefaz.ms.gov.br/ws/NfeAutorizacao
NfeRetAutorizacao_3.10=https://hom.nfe.sefaz.ms.gov.br/ws/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://hom.nfe.sefaz.ms.gov.br/ws/NfeConsulta2
NfeInutilizacao_3.10=https://hom.nfe.sefaz.ms.gov.br/ws/NfeInutilizacao2
RecepcaoEvento_1.00=https://hom.nfe.sefaz.ms.gov.br/ws/RecepcaoEvento
NfeStatusServico_4.00=https://hom.nfe.sefaz.ms.gov.br/ws/NFeStatusServico4
NFeAutorizacao_4.00=https://hom.nfe.sefaz.ms.gov.br/ws/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://hom.nfe.sefaz.ms.gov.br/ws/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://hom.nfe.sefaz.ms.gov.br/ws/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://hom.nfe.sefaz.ms.gov.br/ws/NFeInutilizacao4
RecepcaoEvento_4.00=https://hom.nfe.sefaz.ms.gov.br/ws/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://hom.nfe.sefaz.ms.gov.br/ws/CadConsultaCadastro4

[NFe_MT_H]
NfeStatusServico_3.10=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NfeStatusServico2
NfeAutorizacao_3.10=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NfeConsulta2
NfeInutilizacao_3.10=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/RecepcaoEvento
NfeStatusServico_4.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NFeStatusServico4
NFeAutorizacao_4.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/CadConsultaCadastro4

[NFe_PA_H]
Usar=NFe_SVAN_H

[NFe_PB_H]
Usar=NFe_SVRS_H

[NFe_PE_H]
NfeStatusServico_3.10=https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/NfeStatusServico2
NfeAutorizacao_3.10=https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/NfeAutorizacao
NfeRetAutorizacao_3.10=https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/NfeConsulta2
NfeInutilizacao_3.10=https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/NfeInutilizacao2
RecepcaoEvento_1.00=https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/RecepcaoEvento
NfeStatusServico_4.00=https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/NFeStatusServico4
NFeAutorizacao_4.00=https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/CadConsultaCadastro4

[NFe_PI_H]
Usar=NFe_SVRS_H

[NFe_PR_H]
NfeStatusServico_3.10=https://homologacao.nfe.sefa.pr.gov.br/nfe/NfeStatusServico2
NfeAutorizacao_3.10=https://homologacao.nfe.sefa.pr.gov.br/nfe/NfeAutorizacao
NfeRetAutorizacao_3.10=https://homologacao.nfe.sefa.pr.gov.br/nfe/NfeRetAutorizacao
NfeConsultaProtocolo_3.10=https://homologacao.nfe.sefa.pr.gov.br/nfe/NfeConsulta2
NfeInutilizacao_3.10=https://homologacao.nfe.sefa.pr.gov.br/nfe/NfeInutilizacao2
RecepcaoEvento_1.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/RecepcaoEvento
NfeStatusServico_4.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeStatusServico4
NFeAutorizacao_4.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeInutilizacao4
RecepcaoEvento_4.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/CadConsultaCadastro4

[NFe_RJ_H]
Usar=NFe_SVRS_H

[NFe_RN_H]
Usar=NFe_SVRS_H

[NFe_RO_H]
Usar=NFe_SVRS_H

[NFe_RR_H]
Usar=NFe_SVRS_H

[NFe_RS_H]
NfeStatusServico_3.10=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeStatusServico2/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeConsulta2/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeInutilizacao2/NfeInutilizacao2.asmx
RecepcaoEvento_1.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/RecepcaoEvento/RecepcaoEvento.asmx
NfeStatusServico_4.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx
NFeAutorizacao_4.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeConsultaProtocolo/NfeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeInutilizacao/NfeInutilizacao4.asmx
RecepcaoEvento_4.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeRecepcaoEvento/NfeRecepcaoEvento4.asmx
NfeConsultaCadastro_4.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/CadConsultaCadastro/CadConsultaCadastro4.asmx

[NFe_SC_H]
Usar=NFe_SVRS_H

[NFe_SE_H]
Usar=NFe_SVRS_H

[NFe_SP_H]
WSDL=WSDL_V4_SP
SoapAction=SOAP_V4_SP
NfeStatusServico_3.10=https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico2.asmx
NfeAutorizacao_3.10=https://homologacao.nfe.fazenda.sp.gov.br/ws/nfeautorizacao.asmx
NfeRetAutorizacao_3.10=https://homologacao.nfe.fazenda.sp.gov.br/ws/nferetautorizacao.asmx
NfeConsultaProtocolo_3.10=https://homologacao.nfe.fazenda.sp.gov.br/ws/nfeconsulta2.asmx
NfeInutilizacao_3.10=https://homologacao.nfe.fazenda.sp.gov.br/ws/nfeinutilizacao2.asmx
RecepcaoEvento_1.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/recepcaoevento.asmx
NfeStatusServico_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx
NFeAutorizacao_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/nfeautorizacao4.asmx
NFeRetAutorizacao_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/nferetautorizacao4.asmx
NfeConsultaProtocolo_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/nfeconsultaprotocolo4.asmx
NfeInutilizacao_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/nfeinutilizacao4.asmx
RecepcaoEvento_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/nferecepcaoevento4.asmx
NfeConsultaCadastro_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/cadconsultacadastro4.asmx

[NFe_TO_H]
Usar=NFe_SVRS_H

[NFe_SVAN_H]
NfeStatusServico_3.10=https://hom.sefazvirtual.fazenda.gov.br/NfeStatusServico2/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://hom.sefazvirtual.fazenda.gov.br/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://hom.sefazvirtual.fazenda.gov.br/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://hom.sefazvirtual.fazenda.gov.br/NfeConsulta2/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://hom.sefazvirtual.fazenda.gov.br/NfeInutilizacao2/NfeInutilizacao2.asmx
RecepcaoEvento_1.00=https://hom.sefazvirtual.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx
NfeStatusServico_4.00=https://hom.sefazvirtual.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx
NFeAutorizacao_4.00=https://hom.sefazvirtual.fazenda.gov.br/NFeAutorizacao4/NFeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://hom.sefazvirtual.fazenda.gov.br/NFeRetAutorizacao4/NFeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://hom.sefazvirtual.fazenda.gov.br/NFeConsultaProtocolo4/NFeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://hom.sefazvirtual.fazenda.gov.br/NFeInutilizacao4/NFeInutilizacao4.asmx
RecepcaoEvento_4.00=https://hom.sefazvirtual.fazenda.gov.br/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx

[NFe_SVRS_H]
NfeStatusServico_3.10=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico2/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeConsulta2/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeInutilizacao2/NfeInutilizacao2.asmx
RecepcaoEvento_1.00=https://nfe-homologacao.svrs.rs.gov.br/ws/RecepcaoEvento/RecepcaoEvento.asmx
NfeStatusServico_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx
NFeAutorizacao_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeConsultaProtocolo/NfeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeInutilizacao/NfeInutilizacao4.asmx
RecepcaoEvento_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeRecepcaoEvento/NfeRecepcaoEvento4.asmx
NfeConsultaCadastro_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/CadConsultaCadastro/CadConsultaCadastro4.asmx

[NFe_SVC-AN_H]
NfeStatusServico_3.10=https://hom.svc.fazenda.gov.br/NfeStatusServico2/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://hom.svc.fazenda.gov.br/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://hom.svc.fazenda.gov.br/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://hom.svc.fazenda.gov.br/NfeConsulta2/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://hom.svc.fazenda.gov.br/NfeInutilizacao2/NfeInutilizacao2.asmx
RecepcaoEvento_1.00=https://hom.svc.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx
NfeStatusServico_4.00=https://hom.svc.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx
NFeAutorizacao_4.00=https://hom.svc.fazenda.gov.br/NFeAutorizacao4/NFeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://hom.svc.fazenda.gov.br/NFeRetAutorizacao4/NFeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://hom.svc.fazenda.gov.br/NFeConsultaProtocolo4/NFeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://hom.svc.fazenda.gov.br/NFeInutilizacao4/NFeInutilizacao4.asmx
RecepcaoEvento_4.00=https://hom.svc.fazenda.gov.br/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx

[NFe_SVC-RS_H]
NfeStatusServico_3.10=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico2/NfeStatusServico2.asmx
NfeAutorizacao_3.10=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao.asmx
NfeRetAutorizacao_3.10=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx
NfeConsultaProtocolo_3.10=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeConsulta2/NfeConsulta2.asmx
NfeInutilizacao_3.10=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeInutilizacao2/NfeInutilizacao2.asmx
RecepcaoEvento_1.00=https://nfe-homologacao.svrs.rs.gov.br/ws/RecepcaoEvento/RecepcaoEvento.asmx
NfeStatusServico_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx
NFeAutorizacao_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeConsultaProtocolo/NfeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeInutilizacao/NfeInutilizacao4.asmx
RecepcaoEvento_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeRecepcaoEvento/NfeRecepcaoEvento4.asmx

[NFe_AN_H]
RecepcaoEvento_1.00=https://hom.nfe.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx
RecepcaoEvento_4.00=https://hom.nfe.fazenda.gov.br/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx
NFeDistribuicaoDFe_1.01=https://hom1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx
NfeConsultaDest_1.01=https://hom.nfe.fazenda.gov.br/NFeConsultaDest/NFeConsultaDest.asmx
NfeDownloadNF_1.00=https://hom.nfe.fazenda.gov.br/NfeDownloadNF/NfeDownloadNF.asmx

[NFCe_AC_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.ac.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.ac.gov.br/nfce/consulta

[NFCe_AL_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.al.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.al.gov.br/nfce/consulta

[NFCe_AM_P]
NfeStatusServico_4.00=https://nfe.sefaz.am.gov.br/services2/services/NFeStatusServico4
NFeAutorizacao_4.00=https://nfe.sefaz.am.gov.br/services2/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfe.sefaz.am.gov.br/services2/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfe.sefaz.am.gov.br/services2/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfe.sefaz.am.gov.br/services2/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfe.sefaz.am.gov.br/services2/services/NFeRecepcaoEvento4
AdministrarCSCNFCe_1.00=https://nfe.sefaz.am.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://www.sefaz.am.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.am.gov.br/nfce/consulta

[NFCe_AP_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.ap.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.ap.gov.br/nfce/consulta

[NFCe_BA_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.ba.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.ba.gov.br/nfce/consulta

[NFCe_CE_P]

[NFCe_DF_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.df.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.df.gov.br/nfce/consulta

[NFCe_ES_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.es.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.es.gov.br/nfce/consulta

[NFCe_GO_P]
NfeStatusServico_4.00=https://nfe.sefaz.go.gov.br/nfe/services/NFeStatusServico4
NFeAutorizacao_4.00=https://nfe.sefaz.go.gov.br/nfe/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfe.sefaz.go.gov.br/nfe/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfe.sefaz.go.gov.br/nfe/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfe.sefaz.go.gov.br/nfe/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfe.sefaz.go.gov.br/nfe/services/NFeRecepcaoEvento4
AdministrarCSCNFCe_1.00=https://nfe.sefaz.go.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://www.sefaz.go.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.go.gov.br/nfce/consulta

[NFCe_MA_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.ma.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.ma.gov.br/nfce/consulta

[NFCe_MG_P]

[NFCe_MS_P]
NfeStatusServico_4.00=https://nfe.sefaz.ms.gov.br/ws/NFeStatusServico4
NFeAutorizacao_4.00=https://nfe.sefaz.ms.gov.br/ws/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfe.sefaz.ms.gov.br/ws/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfe.sefaz.ms.gov.br/ws/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfe.sefaz.ms.gov.br/ws/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfe.sefaz.ms.gov.br/ws/NFeRecepcaoEvento4
AdministrarCSCNFCe_1.00=https://nfe.sefaz.ms.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://www.sefaz.ms.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.ms.gov.br/nfce/consulta

[NFCe_MT_P]
NfeStatusServico_4.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NFeStatusServico4
NFeAutorizacao_4.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfe.sefaz.mt.gov.br/nfews/v2/services/NFeRecepcaoEvento4
AdministrarCSCNFCe_1.00=https://nfe.sefaz.mt.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://www.sefaz.mt.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.mt.gov.br/nfce/consulta

[NFCe_PA_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.pa.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.pa.gov.br/nfce/consulta

[NFCe_PB_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.pb.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.pb.gov.br/nfce/consulta

[NFCe_PE_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.pe.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.pe.gov.br/nfce/consulta

[NFCe_PI_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.pi.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.pi.gov.br/nfce/consulta

[NFCe_PR_P]
NfeStatusServico_4.00=https://nfe.sefa.pr.gov.br/nfe/NFeStatusServico4
NFeAutorizacao_4.00=https://nfe.sefa.pr.gov.br/nfe/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfe.sefa.pr.gov.br/nfe/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfe.sefa.pr.gov.br/nfe/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfe.sefa.pr.gov.br/nfe/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfe.sefa.pr.gov.br/nfe/NFeRecepcaoEvento4
AdministrarCSCNFCe_1.00=https://nfe.sefa.pr.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://www.sefaz.pr.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.pr.gov.br/nfce/consulta

[NFCe_RJ_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.rj.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.rj.gov.br/nfce/consulta

[NFCe_RN_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.rn.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.rn.gov.br/nfce/consulta

[NFCe_RO_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.ro.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.ro.gov.br/nfce/consulta

[NFCe_RR_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.rr.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.rr.gov.br/nfce/consulta

[NFCe_RS_P]
NfeStatusServico_4.00=https://nfe.sefazrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx
NFeAutorizacao_4.00=https://nfe.sefazrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://nfe.sefazrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://nfe.sefazrs.rs.gov.br/ws/NfeConsultaProtocolo/NfeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://nfe.sefazrs.rs.gov.br/ws/NfeInutilizacao/NfeInutilizacao4.asmx
RecepcaoEvento_4.00=https://nfe.sefazrs.rs.gov.br/ws/NfeRecepcaoEvento/NfeRecepcaoEvento4.asmx
AdministrarCSCNFCe_1.00=https://nfe.sefazrs.rs.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://www.sefaz.rs.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.rs.gov.br/nfce/consulta

[NFCe_SC_P]
Usar=NFCe_SVRS_P

[NFCe_SE_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.se.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.se.gov.br/nfce/consulta

[NFCe_SP_P]
NfeStatusServico_4.00=https://nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx
NFeAutorizacao_4.00=https://nfe.fazenda.sp.gov.br/ws/nfeautorizacao4.asmx
NFeRetAutorizacao_4.00=https://nfe.fazenda.sp.gov.br/ws/nferetautorizacao4.asmx
NfeConsultaProtocolo_4.00=https://nfe.fazenda.sp.gov.br/ws/nfeconsultaprotocolo4.asmx
NfeInutilizacao_4.00=https://nfe.fazenda.sp.gov.br/ws/nfeinutilizacao4.asmx
RecepcaoEvento_4.00=https://nfe.fazenda.sp.gov.br/ws/nferecepcaoevento4.asmx
EventoEPEC_1.00=https://nfce.fazenda.sp.gov.br/ws/recepcaoepec.asmx
AdministrarCSCNFCe_1.00=https://nfe.fazenda.sp.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://www.sefaz.sp.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.sp.gov.br/nfce/consulta

[NFCe_TO_P]
Usar=NFCe_SVRS_P
URL-QRCode_4.00=http://www.sefaz.to.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://www.sefaz.to.gov.br/nfce/consulta

[NFCe_SVAN_P]

[NFCe_SVRS_P]
NfeStatusServico_4.00=https://nfe.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx
NFeAutorizacao_4.00=https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://nfe.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://nfe.svrs.rs.gov.br/ws/NfeConsultaProtocolo/NfeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://nfe.svrs.rs.gov.br/ws/NfeInutilizacao/NfeInutilizacao4.asmx
RecepcaoEvento_4.00=https://nfe.svrs.rs.gov.br/ws/NfeRecepcaoEvento/NfeRecepcaoEvento4.asmx

[NFCe_AC_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.ac.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.ac.gov.br/nfce/consulta

[NFCe_AL_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.al.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.al.gov.br/nfce/consulta

[NFCe_AM_H]
NfeStatusServico_4.00=https://homnfe.sefaz.am.gov.br/services2/services/NFeStatusServico4
NFeAutorizacao_4.00=https://homnfe.sefaz.am.gov.br/services2/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://homnfe.sefaz.am.gov.br/services2/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://homnfe.sefaz.am.gov.br/services2/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://homnfe.sefaz.am.gov.br/services2/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://homnfe.sefaz.am.gov.br/services2/services/NFeRecepcaoEvento4
AdministrarCSCNFCe_1.00=https://homnfe.sefaz.am.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://homologacao.sefaz.am.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.am.gov.br/nfce/consulta

[NFCe_AP_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.ap.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.ap.gov.br/nfce/consulta

[NFCe_BA_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.ba.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.ba.gov.br/nfce/consulta

[NFCe_CE_H]
NfeStatusServico_4.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/NFeStatusServico4
NFeAutorizacao_4.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://nfeh.sefaz.ce.gov.br/nfe4/services/NFeRecepcaoEvento4
AdministrarCSCNFCe_1.00=https://nfeh.sefaz.ce.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://homologacao.sefaz.ce.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.ce.gov.br/nfce/consulta

[NFCe_DF_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.df.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.df.gov.br/nfce/consulta

[NFCe_ES_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.es.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.es.gov.br/nfce/consulta

[NFCe_GO_H]
NfeStatusServico_4.00=https://homolog.sefaz.go.gov.br/nfe/services/NFeStatusServico4
NFeAutorizacao_4.00=https://homolog.sefaz.go.gov.br/nfe/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://homolog.sefaz.go.gov.br/nfe/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://homolog.sefaz.go.gov.br/nfe/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://homolog.sefaz.go.gov.br/nfe/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://homolog.sefaz.go.gov.br/nfe/services/NFeRecepcaoEvento4
AdministrarCSCNFCe_1.00=https://homolog.sefaz.go.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://homologacao.sefaz.go.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.go.gov.br/nfce/consulta

[NFCe_MA_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.ma.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.ma.gov.br/nfce/consulta

[NFCe_MG_H]

[NFCe_MS_H]
NfeStatusServico_4.00=https://hom.nfe.sefaz.ms.gov.br/ws/NFeStatusServico4
NFeAutorizacao_4.00=https://hom.nfe.sefaz.ms.gov.br/ws/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://hom.nfe.sefaz.ms.gov.br/ws/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://hom.nfe.sefaz.ms.gov.br/ws/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://hom.nfe.sefaz.ms.gov.br/ws/NFeInutilizacao4
RecepcaoEvento_4.00=https://hom.nfe.sefaz.ms.gov.br/ws/NFeRecepcaoEvento4
AdministrarCSCNFCe_1.00=https://hom.nfe.sefaz.ms.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://homologacao.sefaz.ms.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.ms.gov.br/nfce/consulta

[NFCe_MT_H]
NfeStatusServico_4.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NFeStatusServico4
NFeAutorizacao_4.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NFeInutilizacao4
RecepcaoEvento_4.00=https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NFeRecepcaoEvento4
AdministrarCSCNFCe_1.00=https://homologacao.sefaz.mt.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://homologacao.sefaz.mt.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.mt.gov.br/nfce/consulta

[NFCe_PA_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.pa.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.pa.gov.br/nfce/consulta

[NFCe_PB_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.pb.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.pb.gov.br/nfce/consulta

[NFCe_PE_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.pe.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.pe.gov.br/nfce/consulta

[NFCe_PI_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.pi.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.pi.gov.br/nfce/consulta

[NFCe_PR_H]
NfeStatusServico_4.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeStatusServico4
NFeAutorizacao_4.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeAutorizacao4
NFeRetAutorizacao_4.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeConsultaProtocolo4
NfeInutilizacao_4.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeInutilizacao4
RecepcaoEvento_4.00=https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeRecepcaoEvento4
AdministrarCSCNFCe_1.00=https://homologacao.nfe.sefa.pr.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://homologacao.sefaz.pr.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.pr.gov.br/nfce/consulta

[NFCe_RJ_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.rj.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.rj.gov.br/nfce/consulta

[NFCe_RN_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.rn.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.rn.gov.br/nfce/consulta

[NFCe_RO_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.ro.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.ro.gov.br/nfce/consulta

[NFCe_RR_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.rr.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.rr.gov.br/nfce/consulta

[NFCe_RS_H]
NfeStatusServico_4.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx
NFeAutorizacao_4.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeConsultaProtocolo/NfeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeInutilizacao/NfeInutilizacao4.asmx
RecepcaoEvento_4.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeRecepcaoEvento/NfeRecepcaoEvento4.asmx
AdministrarCSCNFCe_1.00=https://nfe-homologacao.sefazrs.rs.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://homologacao.sefaz.rs.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.rs.gov.br/nfce/consulta

[NFCe_SC_H]
Usar=NFCe_SVRS_H

[NFCe_SE_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.se.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.se.gov.br/nfce/consulta

[NFCe_SP_H]
NfeStatusServico_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx
NFeAutorizacao_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/nfeautorizacao4.asmx
NFeRetAutorizacao_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/nferetautorizacao4.asmx
NfeConsultaProtocolo_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/nfeconsultaprotocolo4.asmx
NfeInutilizacao_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/nfeinutilizacao4.asmx
RecepcaoEvento_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/nferecepcaoevento4.asmx
EventoEPEC_1.00=https://homologacao.nfce.fazenda.sp.gov.br/ws/recepcaoepec.asmx
AdministrarCSCNFCe_1.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/administrarcsc.asmx
URL-QRCode_4.00=http://homologacao.sefaz.sp.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.sp.gov.br/nfce/consulta

[NFCe_TO_H]
Usar=NFCe_SVRS_H
URL-QRCode_4.00=http://homologacao.sefaz.to.gov.br/nfce/qrcode
URL-ConsultaNFCe=http://homologacao.sefaz.to.gov.br/nfce/consulta

[NFCe_SVAN_H]

[NFCe_SVRS_H]
NfeStatusServico_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx
NFeAutorizacao_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NfeAutorizacao4.asmx
NFeRetAutorizacao_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeRetAutorizacao/NfeRetAutorizacao4.asmx
NfeConsultaProtocolo_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeConsultaProtocolo/NfeConsultaProtocolo4.asmx
NfeInutilizacao_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeInutilizacao/NfeInutilizacao4.asmx
RecepcaoEvento_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/NfeRecepcaoEvento/NfeRecepcaoEvento4.asmx

[WSDL_V4]
NfeStatusServico_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4
NFeAutorizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4
NFeRetAutorizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4
NfeInutilizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4
RecepcaoEvento_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4
NfeConsultaCadastro_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4

[SOAP_V4]
NfeStatusServico_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF
NFeAutorizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoNF
NFeRetAutorizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeRetAutorizacao4/nfeRetAutorizacaoNF
NfeConsultaProtocolo_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4/nfeConsultaProtocoloNF
NfeInutilizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4/nfeInutilizacaoNF
RecepcaoEvento_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4/nfeRecepcaoEventoNF
NfeConsultaCadastro_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4/cadConsultaCadastroNF

[WSDL_V4_SP]
NfeStatusServico_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4
NFeAutorizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4
NFeRetAutorizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeRetAutorizacao4
NfeConsultaProtocolo_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4
NfeInutilizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4
RecepcaoEvento_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4
CadConsultaCadastro_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4

[SOAP_V4_SP]
NfeStatusServico_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF
NFeAutorizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoNF
NFeRetAutorizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeRetAutorizacao4/nfeRetAutorizacaoNF
NfeConsultaProtocolo_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4/nfeConsultaProtocoloNF
NfeInutilizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4/nfeInutilizacaoNF
RecepcaoEvento_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4/nfeRecepcaoEventoNF
CadConsultaCadastro_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4/consultaCadastro
)INI";

} // namespace

bool LerRecursoTabelaServicos(const QString& Nome, QByteArray& Dados)
{
    if (Nome.compare(QStringLiteral("VORQNFESERVICOS"), Qt::CaseInsensitive) == 0) {
        Dados = QByteArray(kVorqNFeServicos);
        return true;
    }
    Dados.clear();
    return false;
}

} // namespace vorq
